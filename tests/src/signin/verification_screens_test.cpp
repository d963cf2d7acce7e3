/*
 * Drives the code-channel screen, the code-entry screen and their view models against a scripted
 * back end, and checks what the participant sees, which requests go out and what is stored. The
 * fixtures here build on SignInScreenTest, start from the token "sign-in-token" and push a scene
 * by its identifier. A test scripts the reply first, then taps, waits with awaitReply, and only
 * then reads the alert, the top screen or the recorded requests. UserDefaults, the Keychain,
 * SessionStore and the reachability flag are shared state, so a value must be set there before the
 * tap that depends on it.
 */
#include "platform/foundation/user_defaults.h"
#include "platform/net/reachability.h"
#include "platform/security/keychain.h"
#include "src/base/encryption.h"
#include "src/base/session_store.h"
#include "src/app/set_passcode_view_controller.h"
#include "src/signin/enter_otp_screen_view_controller.h"
#include "src/signin/forgot_pass_view_model.h"
#include "src/signin/receive_verification_code_view_model.h"
#include "src/base/error_alert_title.h"
#include "src/signin/receive_verification_code_view_controller.h"
#include "src/signin/recieve_code_table_view_cell.h"
#include "tests/src/signin/sign_in_screen_test.h"

namespace app {
namespace {

using platform::Keychain;
using platform::UserDefaults;
using testing_support::ScriptedReply;

class ChannelScreenTest : public SignInScreenTest {
 protected:
  void SetUp() override {
    SignInScreenTest::SetUp();
    // A successful send leads to this scene. The double takes its place, and tests recognise it by
    // name through topScreen().
    registerDouble("Main", "OtpNotificationScreenViewController");
    // Must be stored before a send, since the request is expected to carry it as "Bearer
    // sign-in-token".
    SessionStore::setAccessToken("sign-in-token");
  }
  // Replaces screen with the controller it pushes, so after a second open() in one test
  // description() reads the newer one.
  std::shared_ptr<ReceiveVerificationCodeViewController> open() {
    screen = pushScene<ReceiveVerificationCodeViewController>("ReceiveVerificationCodeViewController");
    return screen;
  }
  // A missing cell or one of another type gives "(no row)", which keeps it apart from a row whose
  // label is merely empty and gives "".
  std::string description(int row) const {
    auto cell = std::dynamic_pointer_cast<RecieveCodeTableViewCell>(screen->tableView->cellForRow({0, row}));
    return cell ? cell->desLbl->text().value_or("") : "(no row)";
  }

  std::shared_ptr<ReceiveVerificationCodeViewController> screen;
};

TEST_F(ChannelScreenTest, RowsShowBothContactsOnlyWhenBothAreStored) {
  UserDefaults::standard().set("ana@example.org", SessionKey::emailID);
  open();
  EXPECT_EQ(description(0), "") << "no phone stored: neither row shows where the code goes";
  EXPECT_EQ(description(1), "");

  // The phone joins the address stored above, and the screen is pushed anew so that its rows come
  // from a controller opened with both contacts present.
  UserDefaults::standard().set("5551234567", SessionKey::phone);
  open();
  EXPECT_EQ(description(0), "ana@example.org");
  EXPECT_EQ(description(1), "5551234567");
  EXPECT_TRUE(driver.find("Email code to"));
  EXPECT_TRUE(driver.find("Text message to"));
}

TEST_F(ChannelScreenTest, ChosenChannelIsSentAndTheAnswerDecidesTheWay) {
  open();
  // Status 200 with isSuccess false is still a refusal: its responseMessage becomes the alert
  // title and the channel screen stays on top.
  backEnd.reply("POST", "otp/sendOtp",
                ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":"Phone number not verified"}})"));
  ASSERT_TRUE(driver.tap("Text message to"));
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Phone number not verified");
  EXPECT_EQ(alertButton(), "Retry");
  dismissAlert();
  EXPECT_EQ(topScreen(), "ReceiveVerificationCodeViewController");

  backEnd.reply("POST", "otp/sendOtp", ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Sent"}})"));
  ASSERT_TRUE(driver.tap("Email code to"));
  awaitReply(*screen);
  EXPECT_EQ(topScreen(), "OtpNotificationScreenViewController");

  const auto requests = backEnd.requests();
  // Asserted before the list is indexed. The text message row was tapped first, so requests[0]
  // must carry "sms" and requests[1] "email".
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].query.find("type")->second, "sms");
  EXPECT_EQ(requests[1].query.find("type")->second, "email");
  EXPECT_EQ(requests[1].headers.value("Authorization"), "Bearer sign-in-token");
}

// A refusal with a reason is told in the back end's words; a failure without one by the fixed titles.
TEST_F(ChannelScreenTest, RefusalsAreToldInTheirWordsOtherFailuresByTheFixedTitles) {
  open();
  struct Case {
    ScriptedReply reply;
    std::string title;
  };
  // An error's message is shown whether it arrives with status 429 or 200. The last reply claims
  // success but has no responseMessage, and that counts as a failure with the fixed title.
  const Case cases[] = {
      {ScriptedReply(429, R"({"error":{"code":429,"message":"Too many codes were asked for today."}})"),
       "Too many codes were asked for today."},
      {ScriptedReply(200, R"({"error":{"code":5,"message":"User not found"}})"), "User not found"},
      {ScriptedReply(200, R"({"data":{"isSuccess":true}})"), requestTakingLongerTitle},
  };
  for (const Case& c : cases) {
    backEnd.reply("POST", "otp/sendOtp", c.reply);
    ASSERT_TRUE(driver.tap("Email code to"));
    awaitReply(*screen);
    EXPECT_EQ(alertTitle(), c.title) << c.reply.body;
    dismissAlert();
  }
  // Offline, the alert is expected straight after the tap, without awaitReply. The count stays at
  // the three requests the loop made, so this tap sent nothing.
  platform::Reachability::shared().setReachable(false);
  ASSERT_TRUE(driver.tap("Email code to"));
  EXPECT_EQ(alertTitle(), "Please Connect to Internet!");
  EXPECT_EQ(backEnd.requests().size(), 3u);
}

TEST_F(ChannelScreenTest, ScrollHintRunsOnlyWhileTheScreenIsShown) {
  // The clock is swapped before the screen opens, so that the timer the screen starts runs on test
  // time.
  auto& clock = useTestClock();
  open();
  // Second by second: a timer fires once for firings it missed when the clock jumps.
  platform::RunLoop::main().runFor(3.0);
  // The baseline for the last check: one more flash after the screen has gone would make the
  // counts differ.
  const int whileShown = screen->tableView->indicatorFlashCount();
  EXPECT_GE(whileShown, 2);
  navigation->popViewController(false);
  settle();
  // The fixture still holds the controller after the pop, so its destruction can't be what stops
  // the flashing. Leaving the screen has to clear the timer.
  EXPECT_FALSE(screen->timerForShowScrollIndicator);
  clock.advance(3.0);
  settle();
  EXPECT_EQ(screen->tableView->indicatorFlashCount(), whileShown);
}

// Fixture for the four-field code screen. It stores a token and an address up front, because
// verification posts the address as "email" and a refusal must leave the token as it was. Tests
// that need a bad or missing address change it after SetUp.
class CodeEntryTest : public SignInScreenTest {
 protected:
  void SetUp() override {
    SignInScreenTest::SetUp();
    registerDouble("Main", "ListOfStudiesViewController");
    SessionStore::setAccessToken("sign-in-token");
    UserDefaults::standard().set("ana@example.org", SessionKey::emailID);
  }
  void open() { screen = pushScene<EnterOtpScreenViewController>("EnterOtpScreenViewController"); }
  // The four fields in order. A field without text shows as "(none)", so it can't be mistaken for
  // an emptied one, which shows as "".
  std::vector<std::string> codeTexts() const {
    std::vector<std::string> texts;
    for (const auto& field :
         {screen->otpTextField1, screen->otpTextField2, screen->otpTextField3, screen->otpTextField4}) {
      texts.push_back(field->text().value_or("(none)"));
    }
    return texts;
  }
  // The tap puts the focus in the first field, and each typed character then moves it on, so
  // "1234" ends up as one digit per field. A failed ASSERT_TRUE leaves only this helper; the
  // calling test goes on.
  void enterCode(const std::string& code) {
    ASSERT_TRUE(driver.tap("#otpTextField1"));
    typeKeys(code);
  }

  std::shared_ptr<EnterOtpScreenViewController> screen;
};

TEST_F(CodeEntryTest, FocusMovesForwardAndTappingAFieldEmptiesIt) {
  open();
  // Opening the screen already focuses the first field, so the keys below need no tap.
  EXPECT_EQ(platform::UIResponder::currentFirstResponder(), screen->otpTextField1);
  typeKeys("12");
  EXPECT_EQ(platform::UIResponder::currentFirstResponder(), screen->otpTextField3);
  // After "12" the third field has the focus. The x moves it to the fourth, and a deletion in that
  // still empty field leaves it there, so the next key, 4, lands in the fourth.
  screen->otpTextField3->insertText("x");
  screen->otpTextField4->deleteBackward();
  EXPECT_EQ(platform::UIResponder::currentFirstResponder(), screen->otpTextField4) << "a deletion moves nothing";
  typeKeys("4");
  EXPECT_FALSE(platform::UIResponder::currentFirstResponder()) << "the last field closes the keyboard";
  EXPECT_EQ(codeTexts(), (std::vector<std::string>{"1", "2", "x", "4"}));
  // The second field held "2" until now; the tap alone clears it, before any key is pressed.
  ASSERT_TRUE(driver.tap("#otpTextField2"));
  EXPECT_EQ(codeTexts()[1], "");
}

TEST_F(CodeEntryTest, NewParticipantIsSignedInAndSetsAPasscode) {
  // The flag travels in the verification request as the string "true", and it also brings on the
  // saveUserTasks call once the code is accepted.
  UserDefaults::standard().set(true, SessionKey::isNewUser);
  backEnd.reply("POST", "otp/verifyOtp", ScriptedReply(200, R"({"data":{"authToken":"verified"}})"));
  backEnd.reply("POST", "qir/patient/saveUserTasks", ScriptedReply(200, R"({"data":{"isSuccess":true}})"));
  open();
  enterCode("abcd");
  ASSERT_TRUE(driver.tap("#submitButton"));
  awaitReply(*screen);

  auto passcode = std::dynamic_pointer_cast<SetPasscodeViewController>(navigation->topViewController());
  ASSERT_TRUE(passcode) << topScreen();
  EXPECT_EQ(passcode->isFromNewUser, true);
  EXPECT_TRUE(UserDefaults::standard().boolForKey(SessionKey::loggedIn));
  EXPECT_EQ(SessionStore::accessToken(), "verified");
  // The second request may still be on its way after awaitReply, so the main loop runs until both
  // are recorded. Copying the list earlier could leave requests[1] out of range.
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return backEnd.requests().size() == 2; }));
  const auto requests = backEnd.requests();
  EXPECT_EQ(requests[0].json,
            (nlohmann::json{{"code", "abcd"}, {"email", "ana@example.org"}, {"isNew", "true"}, {"studyId", "2"}}));
  EXPECT_EQ(requests[1].path, "/api/qir/patient/saveUserTasks");
  // The token from the verification reply must have replaced "sign-in-token" before this second
  // call is built.
  EXPECT_EQ(requests[1].headers.value("Authorization"), "Bearer verified");
  // The code belongs in the request body checked above, but must not reach the log.
  EXPECT_FALSE(loggedLineContaining("abcd"));
}

TEST_F(CodeEntryTest, ExistingParticipantGoesToTheTabBarOnlyWithAStoredStatus) {
  backEnd.reply("POST", "otp/verifyOtp", ScriptedReply(200, R"({"data":{"authToken":"verified"}})"));
  open();
  enterCode("1234");
  ASSERT_TRUE(driver.tap("#submitButton"));
  awaitReply(*screen);
  EXPECT_EQ(topScreen(), "EnterOtpScreenViewController") << "no stored status: the screen stays";
  // With no isNewUser flag set by the test, the request says "false", again as a string.
  EXPECT_EQ(backEnd.requests().at(0).json->at("isNew"), "false");

  // Two stored things open the tab bar here: an approval status and an encrypted passcode. With
  // the status alone, the same reply leads to the passcode screen, as the next test shows.
  UserDefaults::standard().set("ENROLLED", SessionKey::userApprovalStatus);
  Keychain::standard().set(Encryption::shared().encrypt("2580"), KeychainItem::appPasscode);
  // No new reply is scripted: the one from the start of the test answers this second submission
  // too.
  enterCode("1234");
  ASSERT_TRUE(driver.tap("#submitButton"));
  awaitReply(*screen);
  EXPECT_EQ(topScreen(), "TabBarController");
  EXPECT_TRUE(isEnrolmentFinished()) << "every later start opens the tabs too";
}

// A phone without their passcode: the returning participant chooses one, confirmed, and the tabs
// come after it, not enrolment.
TEST_F(CodeEntryTest, AReturningParticipantWithoutTheirPasscodeHereChoosesOneBeforeTheTabs) {
  backEnd.reply("POST", "otp/verifyOtp", ScriptedReply(200, R"({"data":{"authToken":"verified"}})"));
  // Only the status is stored. Leaving out the Keychain passcode is the difference from the case
  // that ends at the tab bar.
  UserDefaults::standard().set("ENROLLED", SessionKey::userApprovalStatus);
  open();
  enterCode("1234");
  ASSERT_TRUE(driver.tap("#submitButton"));
  awaitReply(*screen);
  ASSERT_EQ(topScreen(), "SetPasscodeViewController");
  auto passcode = std::dynamic_pointer_cast<SetPasscodeViewController>(navigation->topViewController());
  // True although this test stores no isNewUser flag: on the passcode screen it brings the
  // confirmation, so it doesn't prove a new participant.
  EXPECT_EQ(passcode->isFromNewUser, true) << "with its confirmation";
  EXPECT_TRUE(passcode->opensTabsAfterSet);
}

TEST_F(CodeEntryTest, ANewParticipantSetsAPasscodeEvenWithOneOnThisPhone) {
  // The flag outranks the passcode below. The same Keychain entry that lets a returning
  // participant through to the tabs must not skip the passcode screen here.
  UserDefaults::standard().set(true, SessionKey::isNewUser);
  Keychain::standard().set(Encryption::shared().encrypt("2580"), KeychainItem::appPasscode);
  backEnd.reply("POST", "otp/verifyOtp", ScriptedReply(200, R"({"data":{"authToken":"verified"}})"));
  backEnd.reply("POST", "qir/patient/saveUserTasks", ScriptedReply(200, R"({"data":{"isSuccess":true}})"));
  open();
  enterCode("2468");
  ASSERT_TRUE(driver.tap("#submitButton"));
  awaitReply(*screen);
  ASSERT_EQ(topScreen(), "SetPasscodeViewController");
  auto passcode = std::dynamic_pointer_cast<SetPasscodeViewController>(navigation->topViewController());
  EXPECT_EQ(passcode->isFromNewUser, true);
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return backEnd.requests().size() == 2; }));
  EXPECT_EQ(backEnd.requests()[1].path, "/api/qir/patient/saveUserTasks");
  // Enrolment is still open at this point, whereas arriving at the tab bar in the returning
  // participant's case finishes it.
  EXPECT_FALSE(isEnrolmentFinished());
}

TEST_F(CodeEntryTest, RefusedOrUnreadableVerificationEmptiesTheFieldsAndSignsOut) {
  struct Case {
    ScriptedReply reply;
    std::string title;
  };
  // Two ways to fail: an error with its own message, and a 200 whose data has no authToken. The
  // second gives nothing to sign in with and gets the fixed title.
  const Case cases[] = {
      {ScriptedReply(400, R"({"error":{"code":400,"message":"Invalid code"}})"), "Invalid code"},
      {ScriptedReply(200, R"({"data":{"email":"ana@example.org"}})"), requestTakingLongerTitle},
  };
  // One screen serves both cases, so the second also shows that the emptied fields accept a new
  // code.
  open();
  for (const Case& c : cases) {
    backEnd.reply("POST", "otp/verifyOtp", c.reply);
    enterCode("1234");
    ASSERT_TRUE(driver.tap("#submitButton"));
    awaitReply(*screen);
    EXPECT_EQ(alertTitle(), c.title) << c.reply.body;
    EXPECT_EQ(alertButton(), "Retry");
    dismissAlert();
    EXPECT_EQ(codeTexts(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_FALSE(UserDefaults::standard().boolForKey(SessionKey::loggedIn));
    // The token stored in SetUp is neither replaced nor cleared by a failed verification.
    EXPECT_EQ(SessionStore::accessToken(), "sign-in-token");
  }
}

// No reply came, so the code may have been taken: it stays typed, and the alert's Retry sends it
// again under the same key, whose reply then signs the participant in.
TEST_F(CodeEntryTest, AfterALostReplyTheCodeStaysAndRetrySendsItAgainUnderTheSameKey) {
  backEnd.reply("POST", "otp/verifyOtp", ScriptedReply().closedWithoutReply());
  open();
  enterCode("1234");
  ASSERT_TRUE(driver.tap("#submitButton"));
  awaitReply(*screen);
  EXPECT_EQ(alertButton(), "Retry");
  EXPECT_EQ(codeTexts(), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_FALSE(UserDefaults::standard().boolForKey(SessionKey::loggedIn));

  // The new reply must be scripted before Retry is tapped, because that tap sends the request. The
  // code is not typed again.
  backEnd.reply("POST", "otp/verifyOtp", ScriptedReply(200, R"({"data":{"authToken":"verified"}})"));
  ASSERT_TRUE(driver.tapAlertButton("Retry"));
  // The retry starts from the alert, so the test waits first for the request to be recorded and
  // then for its reply.
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return backEnd.requests().size() == 2; }));
  awaitReply(*screen);
  EXPECT_TRUE(UserDefaults::standard().boolForKey(SessionKey::loggedIn));
  EXPECT_EQ(SessionStore::accessToken(), "verified");
  const auto requests = backEnd.requests();
  EXPECT_EQ(requests[1].json, requests[0].json) << "the same code";
  const auto key = requests[0].headers.value("Idempotency-Key");
  // Asserted first, because two absent headers would compare equal below and hide a lost key.
  ASSERT_TRUE(key);
  EXPECT_EQ(requests[1].headers.value("Idempotency-Key"), key);
}

// Every call the sign-in road records carries a key: the same while its reply is lost, kept for
// the try that is accepted, and a new one for the next thing asked.
TEST_F(SignInScreenTest, EachSignInCallKeepsItsKeyUntilAReplyAcceptsIt) {
  SessionStore::setAccessToken("sign-in-token");
  UserDefaults::standard().set("ana@example.org", SessionKey::emailID);
  // The view models are called directly here, with a plain controller in place of the sign-in
  // screens and no taps.
  auto screen = std::make_shared<platform::UIViewController>();
  show(screen);
  settle();
  // Each call's answer, whatever it was, has been handed on.
  auto heard = std::make_shared<int>(0);
  // The generic parameters let one lambda serve the view models' two-argument callbacks. It holds
  // its own share of the counter, so a late call still has something to count on.
  const auto hear = [heard](auto, auto) { ++*heard; };
  // One call of the road: a name for the trace, the path to script, how to send it, and the body
  // that counts as acceptance. The default body fits the first three rows; verification and task
  // saving bring their own.
  struct Row {
    const char* what;
    const char* path;
    std::function<void()> send;
    const char* accepted = R"({"data":{"isSuccess":true,"responseMessage":"Sent"}})";
  };
  // The same view models serve the repeated sends of their rows. The rows capture them by
  // reference, so they must outlive the loop.
  EnterOTPViewModel code;
  ForgotPassViewModel reset;
  // This view model reports through a member set beforehand, while the other two are handed the
  // callback with each call.
  reset.reloadScreen = hear;
  ReceiveVerificationCodeViewModel channel;
  const Row rows[] = {
      {"the reset mail", "password/forget-password", [&] { reset.forgotPassword(screen, "ana@example.org"); }},
      {"a code by mail", "otp/sendOtp", [&] { channel.sendVerificationCode(screen, "email", hear); }},
      {"a fresh code", "otp/resend-code", [&] { code.resendOTP(screen, hear); }},
      {"the verification", "otp/verifyOtp",
       [&] { code.verifyOTP(screen, {{"code", "1234"}, {"email", "ana@example.org"}}, hear); },
       R"({"data":{"authToken":"verified"}})"},
      {"the new participant's tasks", "qir/patient/saveUserTasks", [&] { code.saveUserTasks(screen, hear); },
       R"({"data":{"isSuccess":true}})"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Scripts one reply, sends the row's call once and returns the key it carried, or "" if there
    // was none. Both counts are read before sending, so exactly one more answer and one more
    // request are demanded, whatever earlier sends left behind.
    const auto sendWith = [&](ScriptedReply reply) {
      backEnd.reply("POST", row.path, reply);
      const std::size_t before = backEnd.requests().size();
      const int answered = *heard;
      row.send();
      EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return *heard == answered + 1; }));
      EXPECT_EQ(backEnd.requests().size(), before + 1);
      settle();
      dismissAlert();
      return backEnd.requests().back().headers.value("Idempotency-Key").value_or("");
    };
    // Three sends trace the rule. If the lost one carried key K, the accepted one after it must
    // carry K again, and the third must carry a different key. The check for an empty key is
    // needed because two missing headers would both read as "" and match.
    const std::string lost = sendWith(ScriptedReply().closedWithoutReply());
    EXPECT_FALSE(lost.empty());
    EXPECT_EQ(sendWith(ScriptedReply(200, row.accepted)), lost) << "sent again after the lost reply";
    EXPECT_NE(sendWith(ScriptedReply(200, row.accepted)), lost) << "asked again after it was accepted";
  }
}

TEST_F(CodeEntryTest, LocalChecksStopBeforeAnyRequest) {
  open();
  ASSERT_TRUE(driver.tap("#submitButton"));
  EXPECT_EQ(alertTitle(), "Please fill a valid 4 digit OTP!");
  dismissAlert();

  platform::Reachability::shared().setReachable(false);
  enterCode("1234");
  ASSERT_TRUE(driver.tap("#submitButton"));
  EXPECT_EQ(alertTitle(), "Please Connect to Internet!");
  // boolForKey gives false for a missing key as well, so only the two lines together show that
  // false was really written.
  EXPECT_TRUE(UserDefaults::standard().object(SessionKey::loggedIn).has_value());
  EXPECT_FALSE(UserDefaults::standard().boolForKey(SessionKey::loggedIn));
  dismissAlert();
  // Back online, so that the next submission reaches the check of the stored address instead of
  // the connection alert.
  platform::Reachability::shared().setReachable(true);

  // A number can't serve as the address. This check returns the participant to the root, whereas
  // the two before it leave the code screen open.
  UserDefaults::standard().set(42, SessionKey::emailID);
  enterCode("1234");
  ASSERT_TRUE(driver.tap("#submitButton"));
  EXPECT_EQ(alertTitle(), "Please try login again!");
  EXPECT_EQ(topScreen(), "Root");
  // Covers all three checks above: the empty code, the missing connection and the unusable
  // address.
  EXPECT_TRUE(backEnd.requests().empty());
}

TEST_F(CodeEntryTest, ResendTellsWhatTheBackEndAnswered) {
  struct Case {
    const char* reply;
    std::string title;
    std::string button;
  };
  // With isSuccess true, a missing responseMessage falls back to "Code Sent.", whereas the channel
  // screen treats the same gap as a failure. Refusals and errors offer "Retry" in place of "Ok".
  const Case cases[] = {
      {R"({"data":{"isSuccess":true,"responseMessage":"A new code is on its way"}})", "A new code is on its way", "Ok"},
      {R"({"data":{"isSuccess":true}})", "Code Sent.", "Ok"},
      {R"({"data":{"isSuccess":false,"responseMessage":"Too many codes today"}})", "Too many codes today", "Retry"},
      {R"({"error":{"code":1,"message":"Session expired"}})", "Session expired", "Retry"},
  };
  open();
  // Half a code is typed, so there is something to lose over the four resends.
  enterCode("12");
  for (const Case& c : cases) {
    backEnd.reply("POST", "otp/resend-code", ScriptedReply(200, c.reply));
    ASSERT_TRUE(driver.tap("#resendCodeBtn"));
    awaitReply(*screen);
    EXPECT_EQ(alertTitle(), c.title) << c.reply;
    EXPECT_EQ(alertButton(), c.button) << c.reply;
    dismissAlert();
  }
  EXPECT_EQ(codeTexts()[0], "1") << "resend keeps the fields";

  // Without a stored address the resend ends in a local alert, so no reply is scripted or awaited.
  UserDefaults::standard().removeObject(SessionKey::emailID);
  ASSERT_TRUE(driver.tap("#resendCodeBtn"));
  EXPECT_EQ(alertTitle(), "Delete the App and try again");
}

// The participant can leave every step of the verification road the way they came.
TEST_F(SignInScreenTest, EachVerificationStepHasAWayBack) {
  // Each step is pushed straight onto the root and not reached through the step before, so a
  // single tap on the back button must leave one controller. The base class is enough as type,
  // since only the stack is examined.
  for (const char* identifier :
       {"ReceiveVerificationCodeViewController", "OtpNotificationScreenViewController", "EnterOtpScreenViewController"}) {
    pushScene<platform::UIViewController>(identifier);
    ASSERT_EQ(navigation->viewControllers().size(), 2u) << identifier;
    ASSERT_TRUE(driver.tap("#backBtn")) << identifier;
    settle();
    EXPECT_EQ(topScreen(), "Root") << identifier;
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << identifier;
  }
}

}  // namespace
}  // namespace app
