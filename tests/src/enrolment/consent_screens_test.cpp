// The approval wait, the study description and the consent form, driven as a participant would.
#include <gmock/gmock.h>

#include "platform/ui/packages/progress_hud.h"
#include "src/enrolment/consent_form_view_controller.h"
#include "src/enrolment/study_description_view_controller.h"
#include "src/enrolment/waiting_view_controller.h"
#include "src/network/reply_texts.h"
#include "tests/src/enrolment/enrolment_screen_test.h"

namespace app {
namespace {

using testing::HasSubstr;
using testing_support::ScriptedReply;

// These are written without the "/api/" prefix because the scripted back end is keyed that way. A
// recorded request carries the full path, so a test that checks one puts the prefix back on first.
constexpr const char* approvalPath = "patient/getPatientStudyStatus";
constexpr const char* consentPath = "consent/getConsentForm";
constexpr const char* consentSavePath = "consent/saveUserConsent";

class WaitingTest : public EnrolmentScreenTest {
 protected:
  // The reply is scripted before the push because opening the screen is what sends the status
  // request. The request count is taken first and only one more is awaited, so the helper also
  // works inside a loop: with two requests already recorded it waits for the third. On return the
  // reply has been handled and the labels can be read.
  std::shared_ptr<WaitingViewController> openWaiting(const std::string& reply, int status = 200) {
    backEnd.reply("GET", approvalPath, ScriptedReply(status, reply));
    const auto before = backEnd.requests().size();
    auto screen = pushScreen<WaitingViewController>("WaitingViewController");
    awaitRequests(before + 1);
    awaitReply(*screen);
    return screen;
  }
};

// Each row pins one rule of how the status is read. The first says ENROLLED although isSuccess is
// false, and the screen still congratulates, so the status alone decides. The second is lower case
// and counts as waiting, so the match is exact. A data object with no status also means waiting,
// not an error. The two refusals offer no button.
TEST_F(WaitingTest, TheStatusChoosesTheStateAndOnlyEnrolmentHidesTheStudyList) {
  struct Case {
    const char* reply;
    const char* title;
    const char* text;
    // No value means the button is hidden, which is different from a button with an empty title.
    std::optional<std::string> button;
  };
  const Case cases[] = {
      {R"({"data":{"isSuccess":false,"status":"ENROLLED"}})", "Congratulations", "You have been selected", "Continue"},
      {R"({"data":{"status":"enrolled"}})", "Waiting for Approval", "still reviewing", "Refresh"},
      {R"({"data":{}})", "Waiting for Approval", "still reviewing", "Refresh"},
      {R"({"data":{"status":"DISQUALIFIED"}})", "Approval Status", "do not qualify", std::nullopt},
      {R"({"data":{"status":"NOT_ELIGIBLE"}})", "Approval Status", "do not qualify", std::nullopt},
  };
  for (const Case& c : cases) {
    auto screen = openWaiting(c.reply);
    EXPECT_EQ(screen->titleLbl->text(), c.title) << c.reply;
    EXPECT_THAT(screen->thankuLbl->text().value_or(""), HasSubstr(c.text)) << c.reply;
    EXPECT_EQ(screen->noBtn->isHidden() ? std::nullopt : screen->noBtn->currentTitle(), c.button) << c.reply;
    // An absent button never equals "Continue", so the two refusal rows expect the study list
    // button to stay visible, as the waiting rows do.
    EXPECT_EQ(screen->goToStudyBtn->isHidden(), c.button == "Continue") << c.reply;
  }
}

// The counts follow one journey: request 1 is the first status read, 2 the document read by the
// description screen, 3 the status read again on coming back, and 4 the tap on Refresh. A request
// added or dropped along the way shifts the later waits.
TEST_F(WaitingTest, ContinueOpensTheDescriptionAndComingBackAsksAgain) {
  backEnd.reply("GET", consentPath, ScriptedReply(200, R"({"data":{"content":"<p>About</p>"}})"));
  auto screen = openWaiting(R"({"data":{"status":"ENROLLED"}})");
  // Scripted while the waiting screen is still on top, so that the read made on coming back gets
  // PENDING. The first read has already been answered with ENROLLED.
  backEnd.reply("GET", approvalPath, ScriptedReply(200, R"({"data":{"status":"PENDING"}})"));
  screen->noBtn->simulateTap();
  settle();
  EXPECT_EQ(topScreen(), "StudyDescriptionViewController");
  navigation->popViewController(false);
  awaitRequests(3);
  awaitReply(*screen);
  EXPECT_EQ(screen->noBtn->currentTitle(), "Refresh");
  EXPECT_TRUE(screen->goToStudyBtn->isHidden()) << "once hidden it stays hidden";
  // This is the same button that opened the description a moment ago. Its action follows the
  // latest status, so under PENDING it asks again instead of moving on.
  screen->noBtn->simulateTap();
  awaitRequests(4);
  EXPECT_EQ(backEnd.requests().back().path, std::string("/api/") + approvalPath);
}

// The text is set in the callback given to pushScreen rather than after it returns, so the screen
// has it when it decides whether to ask. openWaiting cannot be used here, since it waits for a
// request that must not come.
TEST_F(WaitingTest, AHandedInTextShowsWithoutAnyRequest) {
  auto screen = pushScreen<WaitingViewController>("WaitingViewController", [](WaitingViewController& waiting) {
    waiting.isNotRefresh = true;
    waiting.messageStr = "Thanks for the photos.";
  });
  EXPECT_EQ(screen->thankuLbl->text(), "Thanks for the photos.");
  EXPECT_EQ(screen->titleLbl->text(), "Waiting for Approval");
  EXPECT_TRUE(screen->noBtn->isHidden());
  EXPECT_FALSE(screen->goToStudyBtn->isHidden());
  EXPECT_TRUE(backEnd.requests().empty());
}

// What matters is whether the reply has a data object at all. An empty one is an ordinary wait, as
// the status table above shows, while a 200 reply holding only "result" ends in an alert. An
// error's own message is used as the title.
TEST_F(WaitingTest, RepliesWithoutAStatusEndWithAnAlert) {
  struct Case {
    const char* body;
    int status;
    const char* title;
  };
  const Case cases[] = {
      {R"({"error":{"code":500,"message":"Status unavailable"}})", 500, "Status unavailable"},
      {R"({"result":1})", 200, reply_texts::noDataFound},
      {"", 200, nullptr},
  };
  for (const Case& c : cases) {
    auto screen = openWaiting(c.body, c.status);
    const std::string title = alertTitle();
    EXPECT_NE(title, "(no alert)") << c.body;
    if (c.title) {
      EXPECT_EQ(title, c.title) << c.body;
    }
    // Retry is expected whatever the cause, unlike the consent form's failed saves, whose alert
    // offers only OK.
    EXPECT_EQ(alertButton(), "Retry");
    dismissAlert();
  }
}

class DescriptionTest : public EnrolmentScreenTest {
 protected:
  // Works as openWaiting does: script the document, note the count, push, then wait for one more
  // request and its handling. The tests can then read either the text or the alert straight away.
  std::shared_ptr<StudyDescriptionViewController> openDescription(const std::string& reply, int status = 200) {
    backEnd.reply("GET", consentPath, ScriptedReply(status, reply));
    const auto before = backEnd.requests().size();
    auto screen = pushScreen<StudyDescriptionViewController>("StudyDescriptionViewController");
    awaitRequests(before + 1);
    awaitReply(*screen);
    return screen;
  }
};

// The reply has markup, a script, an image and a nested section around the wanted text, to show
// which part reaches the reader. The single request allowed is the read of the document itself.
TEST_F(DescriptionTest, TheDocumentShowsAsTextAndNextHandsItsTypeToTheForm) {
  auto screen = openDescription(
      R"({"data":{"consentType":"ASSENT_FORM","content":"<h1>The Eczema Study</h1><p>Why we ask.</p><script>x()</script><img src=\"http://example.invalid/a.png\">","sections":[{"content":"<p>Page two</p>"}]}})");
  const auto shown = screen->innerContentTextView->attributedText();
  ASSERT_TRUE(shown);
  EXPECT_THAT(shown->string(), HasSubstr("The Eczema Study"));
  EXPECT_THAT(shown->string(), testing::Not(HasSubstr("Page two"))) << "only the top-level content shows";
  EXPECT_EQ(backEnd.requests().size(), 1u) << "nothing is fetched for the document";
  EXPECT_TRUE(screen->previousBtn->isHidden());
  // The second visit shows that the description screen still holds the type after a form was
  // opened and closed, so Next is not limited to one use.
  for (int visit = 0; visit < 2; ++visit) {
    screen->nextBtn->simulateTap();
    settle();
    auto form = std::dynamic_pointer_cast<ConsentFormViewController>(navigation->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->consentType, "ASSENT_FORM");
    navigation->popViewController(false);
    settle();
  }
}

// When no usable document arrives, the form is opened with an empty type, which it treats as the
// adult consent. The first row carries both an error and an empty data object, and the error's
// message is the one told.
TEST_F(DescriptionTest, FailuresAreToldAndNextStillOpensTheAdultForm) {
  struct Case {
    const char* body;
    int status;
    const char* title;
  };
  const Case cases[] = {
      {R"({"error":{"code":404,"message":"No consent form"},"data":{}})", 404, "No consent form"},
      {R"({"data":{"id":"seven"}})", 200, nullptr},
      {"[]", 200, reply_texts::unexpectedReply},
  };
  for (const Case& c : cases) {
    auto screen = openDescription(c.body, c.status);
    const std::string title = alertTitle();
    if (c.title) {
      EXPECT_EQ(title, c.title) << c.body;
    }
    EXPECT_NE(title, "(no alert)") << c.body;
    dismissAlert();
    screen->nextBtn->simulateTap();
    settle();
    // Earlier rows leave their screens on the stack, so the form is taken from the top, where the
    // latest Next has put it.
    auto form = std::dynamic_pointer_cast<ConsentFormViewController>(navigation->topViewController());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->consentType, "");
    EXPECT_EQ(form->titleLbl->text(), "Consent Form");
  }
}

// Opening a form sends nothing by itself, so openForm has no request to wait for, unlike the
// helpers of the other two screens.
class ConsentFormTest : public EnrolmentScreenTest {
 protected:
  std::shared_ptr<ConsentFormViewController> openForm(const std::string& consentType) {
    return pushScreen<ConsentFormViewController>(
        "ConsentFormViewController", [&](ConsentFormViewController& form) { form.consentType = consentType; });
  }
  // One call draws one stroke, however many points it has. The undo test relies on this: two calls
  // need two undos.
  static void sign(ConsentFormViewController& form) { form.signatureView->drawStroke({{10, 20}, {60, 80}, {120, 40}}); }
  // Only for a form that will pass its own checks, because the helper waits for a request after
  // the tap. Tests in which Submit is refused tap the button themselves. The default reply is an
  // accepted save, so a test names a reply only when it needs another outcome.
  void submit(ConsentFormViewController& form,
              const std::string& reply = R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})", int status = 200) {
    backEnd.reply("POST", consentSavePath, ScriptedReply(status, reply));
    const auto before = backEnd.requests().size();
    form.submitBtn->simulateTap();
    awaitRequests(before + 1);
    awaitReply(form);
  }
};

// The type decides the fields, the key the signature travels under, and the next screen. The last
// row's type is neither of the two special names, and it gets the adult form.
TEST_F(ConsentFormTest, EachKindLaysOutItsFieldsSendsItsBodyAndMovesOn) {
  struct Case {
    const char* type;
    const char* title;
    const char* caption;
    bool age, minor, parent;
    const char* next;
  };
  const Case cases[] = {
      {"CONSENT_FORM_FOR_BELOW_18", "Consent Form", "Parent's Signature for Consent", false, true, true,
       "StudyDescriptionViewController"},
      {"ASSENT_FORM", "Assent Form", "Adolesent's Signature for Consent", true, true, false, "TabBarController"},
      {"consent", "Consent Form", "Participant's Signature for Consent", false, false, false, "TabBarController"},
  };
  // An accepted parent's consent leads to the description screen, which reads the document as soon
  // as it opens, so that read needs a reply too.
  backEnd.reply("GET", consentPath, ScriptedReply(200, R"({"data":{}})"));
  for (const Case& c : cases) {
    // The flag outlives a form. Without this, the assent row would leave it set and the adult row
    // would pass even if its own save never set it.
    platform::UserDefaults::standard().removeObject(SessionKey::enrolmentFinished);
    auto form = openForm(c.type);
    EXPECT_EQ(form->titleLbl->text(), c.title);
    EXPECT_EQ(form->subTitleLbl->text(), c.title);
    EXPECT_EQ(form->participantSignLbl->text(), c.caption);
    EXPECT_EQ(!form->ageField->isHidden(), c.age) << c.type;
    EXPECT_EQ(!form->minorNameField->isHidden(), c.minor) << c.type;
    EXPECT_EQ(!form->parentNameField->isHidden(), c.parent) << c.type;
    EXPECT_FALSE(form->dateTextField->isUserInteractionEnabled());
    EXPECT_EQ(form->dateTextField->text()->size(), 8u) << "MM/dd/yy";
    for (const auto& [shown, field, text] :
         {std::tuple{c.age, "#ageField", "14"}, std::tuple{c.minor, "#minorNameField", "Kim Minor"},
          std::tuple{c.parent, "#parentNameField", "Pat Parent"}}) {
      // Only fields on show are typed into. The hidden ones are expected to go out as empty
      // strings, which the body checks below confirm.
      if (shown) {
        ASSERT_TRUE(driver.type(field, text)) << field;
      }
    }
    sign(*form);
    submit(*form);
    const auto requests = backEnd.requests();
    // Searched from the end because the next screen may already have sent its own read after the
    // save, so the last request need not be the save. The list is a local copy, which keeps the
    // iterator valid while more requests arrive.
    const auto save =
        std::find_if(requests.rbegin(), requests.rend(), [](const auto& request) { return request.method == "POST"; });
    ASSERT_NE(save, requests.rend());
    const auto body = save->json.value_or(nlohmann::json());
    EXPECT_EQ(body["date"], *form->dateTextField->text());
    // Without a minor's name field the name comes from the session, not from the form. That is why
    // a session without a stored name cannot submit.
    EXPECT_EQ(body["patientName"], c.minor ? "Kim Minor" : "Alex Adult") << c.type;
    EXPECT_EQ(body["parentName"], c.parent ? "Pat Parent" : "");
    EXPECT_EQ(body["age"], c.age ? "14" : "");
    // A parent's drawing goes under parentSignature and a participant's under patientSignature,
    // and the other key is sent empty. Both are checked, so a signature filed under the wrong
    // person fails the test.
    const std::string signature = c.parent ? body["parentSignature"] : body["patientSignature"];
    EXPECT_EQ(signature.substr(0, 4), "/9j/") << "a JPEG in Base64";
    EXPECT_EQ(c.parent ? body["patientSignature"] : body["parentSignature"], "");
    awaitTopScreen(c.next);
    EXPECT_EQ(isEnrolmentFinished(), std::string(c.next) == "TabBarController") << "a parent's consent leaves the assent";
    EXPECT_FALSE(loggedLineContaining("Kim Minor") || loggedLineContaining("Pat Parent") ||
                 loggedLineContaining(signature.substr(0, 16)))
        << "the form's contents stay out of the log";
  }
}

// Whether the form is signed depends on what the pad holds at the moment of Submit, not on whether
// anything was ever drawn. The pad is emptied in three ways here: never drawn on, cleared, and
// undone stroke by stroke. None of the three Submits sends a request.
TEST_F(ConsentFormTest, ASignatureCountsOnlyWhileThePadHoldsAStroke) {
  auto form = openForm("");
  const char* mandatory = "Signature is mandatory for the submission of consent";
  form->submitBtn->simulateTap();
  EXPECT_EQ(alertTitle(), mandatory);
  dismissAlert();
  sign(*form);
  EXPECT_FALSE(form->scrollView->isScrollEnabled) << "drawing holds the page still";
  form->clearBtn->simulateTap();
  form->submitBtn->simulateTap();
  EXPECT_EQ(alertTitle(), mandatory);
  dismissAlert();
  sign(*form);
  sign(*form);
  form->undoBtn->simulateTap();
  form->undoBtn->simulateTap();
  form->submitBtn->simulateTap();
  EXPECT_EQ(alertTitle(), mandatory) << "undoing every stroke empties the pad";
  dismissAlert();
  // Drawing turned scrolling off, and neither Clear nor Undo is relied on to turn it back on. Done
  // is the step that is checked for it.
  form->doneBtn->simulateTap();
  EXPECT_TRUE(form->scrollView->isScrollEnabled);
  EXPECT_TRUE(backEnd.requests().empty());
}

// A 200 status is not enough to count as saved: the first row is a 200 with isSuccess false and is
// told as a refusal, in the reply's own words.
TEST_F(ConsentFormTest, AnUnconfirmedSaveKeepsTheFormAndTellsWhy) {
  struct Case {
    const char* reply;
    int status;
    const char* title;
  };
  const Case cases[] = {
      {R"({"data":{"isSuccess":false,"responseMessage":"Consent already on file"}})", 200, "Consent already on file"},
      {R"({"error":{"code":400,"message":"Bad consent"}})", 400, "Bad consent"},
      // Not understood: the status read does not show it stored, so it may have been saved.
      {R"({"data":"saved"})", 200, "Your signature on the 'Consent Form' may have been saved"},
  };
  for (const Case& c : cases) {
    auto form = openForm("");
    sign(*form);
    submit(*form, c.reply, c.status);
    EXPECT_EQ(alertTitle(), c.title) << c.reply;
    // Each only closes: the form's next Submit sends it again.
    EXPECT_EQ(alertButton(), "OK");
    dismissAlert();
    EXPECT_EQ(topScreen(), "ConsentFormViewController");
    EXPECT_TRUE(form->signatureView->hasSignature()) << "the drawing stays for another try";
  }
}

// A parent's consent whose reply and the read after it were lost is in doubt: the next Submit reads
// the document due first and sends nothing while that read fails; the read showing the consent
// held (the assent due), nothing is sent and, the minor's name corrected since, it is told saved as
// first given before the form moves on. The document still the parent's, it goes as it went.
TEST_F(ConsentFormTest, AConsentInDoubtIsReadBeforeItGoesAgain) {
  const auto posts = [&] {
    std::size_t sent = 0;
    for (const auto& request : backEnd.requests()) sent += request.method == "POST" ? 1 : 0;
    return sent;
  };
  // The five reads are used up in order: after the first save's unreadable reply, before the
  // second Submit, before the third, after the third's lost reply, and before the fourth. An extra
  // or missing read would hand each later step the wrong answer.
  backEnd.replyInTurn("GET", consentPath,
                      {ScriptedReply(502, "Bad gateway"), ScriptedReply(502, "Bad gateway"),
                       ScriptedReply(200, R"({"data":{"consentType":"CONSENT_FORM_FOR_BELOW_18"}})"),
                       ScriptedReply(200, R"({"data":{"consentType":"CONSENT_FORM_FOR_BELOW_18"}})"),
                       ScriptedReply(200, R"({"data":{"consentType":"ASSENT_FORM"}})")});
  auto form = openForm("CONSENT_FORM_FOR_BELOW_18");
  form->minorNameField->setText("Robin New");
  sign(*form);
  submit(*form, "", 200);
  backEnd.reply("POST", consentSavePath, ScriptedReply(200, "").closedWithoutReply());
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != nullptr; }));
  EXPECT_EQ(alertTitle(), "The participant's name and parent's signature on the 'Consent Form' may have been saved");
  dismissAlert();
  ASSERT_EQ(posts(), 1u);
  const auto keyOfLastSave = [&] {
    std::string key;
    for (const auto& request : backEnd.requests()) {
      if (request.method == "POST") key = request.headers.value("Idempotency-Key").value_or("");
    }
    return key;
  };
  const std::string key = keyOfLastSave();

  form->submitBtn->simulateTap();
  // The wait is for the alert and not for a save, because this Submit must stop at its failed read
  // and the count of saves must stay at 1.
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != nullptr; }));
  EXPECT_THAT(alertTitle(), HasSubstr("may have been saved")) << "the read failed too";
  dismissAlert();
  EXPECT_EQ(posts(), 1u) << "nothing sent while the read fails";

  backEnd.reply("POST", consentSavePath, ScriptedReply(200, "").closedWithoutReply());
  form->submitBtn->simulateTap();
  EXPECT_TRUE(testing_support::awaitRepliesHandled());
  ASSERT_EQ(posts(), 2u) << "not held: it goes as it went";
  EXPECT_EQ(keyOfLastSave(), key);
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != nullptr; }));
  EXPECT_THAT(alertTitle(), HasSubstr("were not saved.")) << "the read shows it not held";
  dismissAlert();

  // The correction comes after the name was sent, so the consent held has "Robin New". The alert
  // therefore says it was saved as first given, rather than letting the new spelling pass for the
  // stored one.
  form->minorNameField->setText("Robin Newman");
  form->submitBtn->simulateTap();
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != nullptr; }));
  EXPECT_EQ(alertTitle(), "The participant's name and parent's signature on the 'Consent Form' were saved as first given");
  EXPECT_EQ(posts(), 2u) << "held: nothing sent";
  tapAlertButton("OK");
  awaitTopScreen("StudyDescriptionViewController");
}

// A participant's consent of one kind is one thing: a new form of it, and the same form again,
// after an accepted reply too, send under the same key, so the back end takes it for the consent it
// holds; another kind is another thing; a conflict is told, lets the key go and goes back to the
// document, which is read anew.
TEST_F(ConsentFormTest, AConsentKeepsItsKeyAcrossFormsAndItsReplyUntilAConflict) {
  backEnd.reply("GET", consentPath, ScriptedReply(200, R"({"data":{"consentType":"ASSENT_FORM"}})"));
  const auto keyOfLastSave = [&] {
    const auto requests = backEnd.requests();
    const auto save = std::find_if(requests.rbegin(), requests.rend(), [](const auto& r) { return r.method == "POST"; });
    return save == requests.rend() ? std::string() : save->headers.value("Idempotency-Key").value_or("");
  };
  auto first = openForm("CONSENT_FORM_FOR_BELOW_18");
  sign(*first);
  submit(*first);
  const std::string parentKey = keyOfLastSave();
  // This also guards the comparisons below. keyOfLastSave gives an empty string when there is no
  // save or no header, and two empty strings would pass as the same key.
  ASSERT_EQ(parentKey.size(), 32u);
  navigation->popToRootViewController(false);
  settle();

  auto again = openForm("CONSENT_FORM_FOR_BELOW_18");
  sign(*again);
  submit(*again);
  EXPECT_EQ(keyOfLastSave(), parentKey) << "a new form of the same consent";
  // The accepted save opens the description on top of this form. Waiting for it first makes the
  // pop below a real return to the form.
  awaitTopScreen("StudyDescriptionViewController");
  navigation->popToViewController(*again, false);
  // Not signed again: the form still holds its drawing after an accepted save, so Submit passes
  // the signature check.
  submit(*again);
  EXPECT_EQ(keyOfLastSave(), parentKey) << "sent again after its reply was accepted";

  auto assent = openForm("ASSENT_FORM");
  sign(*assent);
  submit(*assent);
  EXPECT_NE(keyOfLastSave(), parentKey) << "the assent is a consent of its own";

  navigation->popToViewController(*again, false);
  const std::string reason = "The assent was given since this consent, so it can no longer be changed.";
  // The reason is placed into the JSON as it stands, so it must contain no quotes or backslashes.
  submit(*again, R"({"error":{"code":409,"message":")" + reason + R"("}})", 409);
  EXPECT_EQ(alertTitle(), reason);
  dismissAlert();
  settle();
  EXPECT_NE(navigation->topViewController(), again) << "back to the document, to read it anew";
  auto next = openForm("CONSENT_FORM_FOR_BELOW_18");
  sign(*next);
  submit(*next);
  EXPECT_NE(keyOfLastSave(), parentKey) << "after a conflict the next Submit is a new consent";
}

// The form is signed first, so the missing name is the only thing left to stop it. The stop has to
// come before any progress display is shown or request sent, or the participant would be left
// looking at a wait that never ends.
TEST_F(ConsentFormTest, WithoutAStoredNameNothingIsSent) {
  platform::UserDefaults::standard().removeObject(SessionKey::userName);
  auto form = openForm("");
  sign(*form);
  form->submitBtn->simulateTap();
  EXPECT_EQ(alertTitle(), "Your name is missing from this session. Please sign in again.");
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*form->view()).empty());
  EXPECT_TRUE(backEnd.requests().empty());
}

}  // namespace
}  // namespace app
