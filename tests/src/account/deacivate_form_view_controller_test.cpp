#include "src/account/deacivate_form_view_controller.h"

#include <gmock/gmock.h>

#include "platform/foundation/user_defaults.h"
#include "platform/security/base64.h"
#include "tests/src/account/account_screen_test.h"
#include "tests/src/app/participant_traces.h"

namespace app {
namespace {

using platform::UserDefaults;
using testing::HasSubstr;
using testing::StartsWith;
using testing_support::ScriptedReply;

constexpr const char* withdrawalPath = "/api/users/withdrawalAccount";

class WithdrawalTest : public AccountScreenTest {
 protected:
  std::shared_ptr<DeacivateFormViewController> openForm() {
    return pushScreen<DeacivateFormViewController>("MyAccount", "DeacivateFormViewController");
  }
  void sign(DeacivateFormViewController& form) {
    form.signatureView->drawStroke({{10, 10}, {60, 40}, {120, 20}});
    settle();
  }
  // Submit lies below the fold: the participant ends the signature with Done, then scrolls to it.
  void submit() {
    tap("#doneBtn");
    ASSERT_TRUE(driver.scroll("#scrollView", "bottom"));
    tap("#submitBtn");
  }
};

TEST_F(WithdrawalTest, TheStatementNamesTheParticipant) {
  auto form = openForm();
  EXPECT_EQ(form->nameContentLbl->text(), "I, Alex Morgan Lee want to end my participation in this study.");
  EXPECT_EQ(form->contentLbl->text(), std::string(withdrawalConsequences));
  // The consequences show whole, and the form moves down to make room.
  const platform::CGRect text = form->contentLbl->frame();
  EXPECT_GE(text.size.height, form->contentLbl->sizeThatFits({text.size.width, 10000}).height);
  EXPECT_GE(form->reasonTextView->frame().minY(), text.maxY());
  EXPECT_GE(form->scrollView->contentSize().height, form->submitBtn->frame().maxY());
  UserDefaults::standard().removeObject(SessionKey::userName);
  form->viewWillAppear(false);
  EXPECT_EQ(form->nameContentLbl->text(), "I,  want to end my participation in this study.");
  EXPECT_FALSE(form->dateTextField->text().value_or("").empty());
}

TEST_F(WithdrawalTest, AReasonAndASignatureAreAskedForFirst) {
  auto form = openForm();
  submit();
  EXPECT_EQ(alertTitle(), "Please write a reason for your withdrawal") << "the reason is checked first";
  dismissAlert();
  ASSERT_TRUE(driver.type("#reasonTextView", "Moving away"));
  submit();
  EXPECT_EQ(alertTitle(), "Signature is mandatory for the submission");
  dismissAlert();
  sign(*form);
  EXPECT_FALSE(form->scrollView->isScrollEnabled) << "the finger draws instead of scrolling";
  tap("#doneBtn");
  EXPECT_TRUE(form->scrollView->isScrollEnabled);
  tap("#clearBtn");
  submit();
  EXPECT_EQ(alertTitle(), "Signature is mandatory for the submission");
  dismissAlert();

  // Undo of the only stroke empties the pad as Clear does, and is told so.
  sign(*form);
  tap("#undoBtn");
  submit();
  EXPECT_EQ(alertTitle(), "Signature is mandatory for the submission") << "after Undo emptied the pad";
  EXPECT_EQ(alertButton(), "OK");
  dismissAlert();
  EXPECT_TRUE(backEnd.requests().empty());
}

TEST_F(WithdrawalTest, AConfirmedWithdrawalLeavesOnlyTheSignInScreen) {
  backEnd.reply("POST", "users/withdrawalAccount",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Withdrawn"}})"));
  auto form = openForm();
  ASSERT_TRUE(driver.type("#reasonTextView", "   "));
  sign(*form);
  submit();
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return !requestsTo(withdrawalPath).empty(); }));
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return doubleName(driver.visibleController()) != ""; }));
  settle();
  const auto sent = requestsTo(withdrawalPath).at(0);
  EXPECT_EQ(sent.json->at("reason"), "   ") << "the reason goes as typed";
  const auto signature = platform::base64Decode(sent.json->at("signature").get<std::string>());
  ASSERT_TRUE(signature);
  EXPECT_THAT(platform::stringFromData(*signature), StartsWith("\xFF\xD8"));
  EXPECT_EQ(sent.headers.value("Authorization"), "Bearer token-1");

  expectSignInAtRoot();
  EXPECT_FALSE(UserDefaults::standard().object(SessionKey::userId));
  EXPECT_EQ(SessionStore::storedAccessToken(), std::nullopt);
  EXPECT_FALSE(loggedAny(sent.json->at("signature").get<std::string>().substr(0, 40)));
  EXPECT_FALSE(loggedAny("   \"")) << "the body is never printed";
}

TEST_F(WithdrawalTest, AWithdrawalLeavesNoneOfTheParticipantsPicturesOrRecordings) {
  backEnd.reply("POST", "users/withdrawalAccount",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Withdrawn"}})"));
  const ParticipantTraces traces(backEnd.server);
  auto form = openForm();
  ASSERT_TRUE(driver.type("#reasonTextView", "Moving abroad"));
  sign(*form);
  submit();
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return doubleName(driver.visibleController()) != ""; }));
  settle();
  expectSignInAtRoot();
  traces.expectNoneLeft();
}

// A withdrawal whose reply never came is never told lost: the study status is read first. The
// participation going on, it is told not saved and Submit reads again before it goes, as it went;
// the read failing, nothing goes and it may have been saved; the read refused in the withdrawal's own words (it
// ended the session), it is held: told received over the sign-in screen, with no word that the
// reason and signature may have been saved, and never sent again.
TEST_F(WithdrawalTest, AWithdrawalWhoseReplyWasLostIsToldByTheStudyStatus) {
  backEnd.reply("POST", "users/withdrawalAccount", ScriptedReply().closedWithoutReply());
  const ScriptedReply goesOn(200, R"({"data":{"status":"ENROLLED"}})");
  backEnd.replyInTurn("GET", "patient/getPatientStudyStatus",
                      {goesOn, goesOn, goesOn, ScriptedReply(502, "Bad gateway"),
                       ScriptedReply(401, R"({"error":{"code":401,"message":"Your withdrawal from the study has )"
                                          R"(been received, so this session has ended."}})")});
  auto form = openForm();
  ASSERT_TRUE(driver.type("#reasonTextView", "Moving away"));
  sign(*form);
  // The status read after the lost reply shows the participation going on: not saved. A read
  // that fails leaves it in doubt.
  const auto told = [&](int tries, const std::string& title) {
    submit();
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != nullptr; }));
    EXPECT_EQ(alertTitle(), title) << tries;
    EXPECT_EQ(alertButton(), "OK");
    dismissAlert();
  };
  const std::string notSaved = "Your reason and signature for withdrawing were not saved.";
  told(1, notSaved);
  told(2, notSaved);
  const auto sent = requestsTo(withdrawalPath);
  ASSERT_EQ(sent.size(), 2u) << "not held: it went again";
  EXPECT_EQ(sent[1].headers.value("Idempotency-Key"), sent[0].headers.value("Idempotency-Key"));
  EXPECT_EQ(sent[1].json, sent[0].json) << "as it went";
  told(3, "Your reason and signature for withdrawing may have been saved");
  EXPECT_EQ(requestsTo(withdrawalPath).size(), 2u) << "the read failed: nothing went";

  submit();
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return doubleName(driver.visibleController()) != ""; }));
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != nullptr; }));
  EXPECT_THAT(alertTitle(), HasSubstr("Your withdrawal from the study has been received"));
  EXPECT_THAT(alertMessage(), testing::Not(HasSubstr("may have been saved")));
  EXPECT_EQ(requestsTo(withdrawalPath).size(), 2u) << "held: never sent again";
  dismissAlert();
  expectSignInAtRoot();
  EXPECT_EQ(SessionStore::storedAccessToken(), std::nullopt);
}

TEST_F(WithdrawalTest, AnUnconfirmedWithdrawalOrAFailureKeepsTheForm) {
  struct Case {
    ScriptedReply reply;
    const char* title;
    const char* button;
  };
  const Case cases[] = {
      {ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":"Already withdrawn"}})"), "Already withdrawn",
       "OK"},
      {ScriptedReply(200, R"({"error":{"code":400,"message":"Reason too short"}})"), "Reason too short", "OK"},
  };
  auto form = openForm();
  ASSERT_TRUE(driver.type("#reasonTextView", "Moving away"));
  sign(*form);
  for (const Case& c : cases) {
    backEnd.reply("POST", "users/withdrawalAccount", c.reply);
    submit();
    awaitReply(*form);
    EXPECT_EQ(alertTitle(), c.title);
    EXPECT_EQ(alertButton(), c.button);
    dismissAlert();
    EXPECT_EQ(topScreen(), "DeacivateFormViewController");
  }
  EXPECT_EQ(SessionStore::accessToken(), "token-1");
  EXPECT_EQ(form->reasonTextView->text(), "Moving away");
}

}  // namespace
}  // namespace app
