/*
 * Drives the real sign-up screen through taps and typed keys, with scripted back-end replies in
 * place of a server. A reply is queued before Sign Up is tapped, and awaitReply has to run before
 * the outcome is read. The tests then look at the alert, the top screen, the request that was
 * sent, and the keychain and session. They also cover the first layout, the date fields, the
 * participant list, the terms and the password pop-up.
 */
#include "src/signin/sign_up_view_controller.h"

#include "platform/security/keychain.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "src/base/app_config.h"
#include "src/components/drop_down.h"
#include "src/base/encryption.h"
#include "src/base/session_store.h"
#include "src/base/error_alert_title.h"
#include "tests/src/signin/sign_in_screen_test.h"

namespace app {
namespace {

using platform::Keychain;
using testing_support::ScriptedReply;

// A reply complete enough to open a session; its token "tok" is what the session store must hold
// afterwards. A reply with just a token and a first name is handled as a doubtful registration in
// a later test.
constexpr const char* signUpAcceptedReply =
    R"({"data":{"authToken":"tok","firstName":"ana","lastName":"smith","userId":9,"dateOfBirth":"02/28/1990"}})";

// Opens a new sign-up screen for each test on top of the sign-in fixture. The base set-up runs
// first, and the verification screen is replaced by a double so that a successful registration has
// somewhere to land.
class SignUpScreenTest : public SignInScreenTest {
 protected:
  void SetUp() override {
    SignInScreenTest::SetUp();
    registerDouble("Main", "ReceiveVerificationCodeViewController");
    screen = pushScene<SignUpViewController>("SignUpViewController");
  }

  // Fills the form as a participant would, field by field; the date and phone parts move the focus
  // on by themselves.
  void fillForm(const std::string& birthDate, const std::string& phone = "5551234567") {
    // A failed ASSERT leaves this helper but not the test that called it, so the first failure
    // reported is the one to read.
    ASSERT_TRUE(driver.type("#firstNameTextField", "ana"));
    ASSERT_TRUE(driver.type("#lastNameTextField", "smith"));
    // The button hides once the date parts are open, so a test that opened them earlier can still
    // call this helper.
    if (!screen->ageBtn->isHidden()) {
      ASSERT_TRUE(driver.tap("#ageBtn"));
    }
    ASSERT_TRUE(driver.tap("#monthField"));
    typeKeys(birthDate);
    // The eight date digits are typed in one run: "02" fills the month, "28" the day and "1990"
    // the year, each handing the focus on until it rests in the email field. The ten phone digits
    // reach the password field the same way.
    EXPECT_EQ(platform::UIResponder::currentFirstResponder(), screen->emailTextField);
    typeKeys("ana@example.org");
    ASSERT_TRUE(driver.tap("#phnFieldBtn"));
    ASSERT_TRUE(driver.tap("#countryCodeField"));
    typeKeys(phone);
    EXPECT_EQ(platform::UIResponder::currentFirstResponder(), screen->passwordTextField);
    typeKeys("Secret#12");
    // Focusing the password field can bring up its rules over the whole window, so they are closed
    // before the next button is tapped.
    screen->popUpCloseBtnAction();
    ASSERT_TRUE(driver.tap("#typeOfPatientBtn"));
    settle();
    ASSERT_TRUE(driver.tap("Healthy Control"));
    settle();
  }
  // A field without a message reads as an empty string, so tests can compare both cases directly.
  std::string errorOn(const SkyFloatingLabelTextField& field) const { return field.errorMessage().value_or(""); }

  std::shared_ptr<SignUpViewController> screen;
};

// As first shown, no control of the form is cut by the screen's bottom edge: each shows whole or
// lies wholly below it, and Sign Up shows whole above the home indicator.
TEST_F(SignUpScreenTest, AsFirstShownNoControlIsCutByTheBottomEdge) {
  settle();
  const auto window = screen->view()->window();
  ASSERT_TRUE(window);
  const platform::CGFloat bottom = window->bounds().height();
  const auto& content = *screen->scrollView;
  for (const auto& child : content.subviews()) {
    // Only visible controls directly inside the scroll view count; labels and other plain views
    // may cross the edge.
    if (child->isHidden() || !std::dynamic_pointer_cast<platform::UIControl>(child)) continue;
    // Children are placed in the scroll view's coordinates, so they are converted to the window's
    // before being compared with its bottom edge. With a bottom of 800, a control from 760 to 800
    // or from 800 to 840 passes, and one from 780 to 820 fails.
    const platform::CGRect shown = child->convert(child->bounds(), window.get());
    EXPECT_TRUE(shown.maxY() <= bottom || shown.minY() >= bottom)
        << child->accessibilityIdentifier().value_or("?") << " from " << shown.minY() << " to " << shown.maxY();
  }
  const platform::CGRect signUp = screen->signUpButton->convert(screen->signUpButton->bounds(), window.get());
  EXPECT_LE(signUp.maxY(), bottom - platform::UIScreen::main().safeAreaInsets().bottom);
  EXPECT_GE(signUp.minY(), platform::UIScreen::main().safeAreaInsets().top);
}

TEST_F(SignUpScreenTest, ValidFormRegistersAndResetsTheKeychainItems) {
  // A passcode is stored beforehand so that its absence after registration proves it was removed.
  Keychain::standard().set(Encryption::shared().encrypt("1234"), KeychainItem::appPasscode);
  backEnd.reply("POST", "qir/registerUser", ScriptedReply(200, signUpAcceptedReply));
  fillForm("02281990");
  EXPECT_EQ(screen->typeOfPatientBtn->title(platform::UIControlStateNormal), "  Healthy Control");
  ASSERT_TRUE(driver.tap("#signUpButton"));
  awaitReply(*screen);

  EXPECT_EQ(topScreen(), "ReceiveVerificationCodeViewController");
  const auto sent = backEnd.requests().at(0);
  // The whole body is compared, so an extra key fails as well as a wrong value. The names were
  // typed in lower case and are sent with a capital, and the condition's caption is sent in its
  // upper-case form.
  EXPECT_EQ(sent.json, (nlohmann::json{{"firstName", "Ana"},
                                       {"lastName", "Smith"},
                                       {"email", "ana@example.org"},
                                       {"password", "Secret#12"},
                                       {"phone", "5551234567"},
                                       {"phoneCode", "+1"},
                                       {"deviceId", ""},
                                       {"dateOfBirth", "02/28/1990"},
                                       {"healthConditions", "HEALTHY_CONTROL"},
                                       {"userRoles", {"PATIENT"}}}));
  EXPECT_FALSE(sent.headers.value("Authorization").has_value());
  EXPECT_FALSE(Keychain::standard().get(KeychainItem::appPasscode).has_value());
  EXPECT_EQ(Encryption::shared().decrypt(Keychain::standard().get(KeychainItem::isHomeScreenVisited).value_or("")),
            "NO");
  EXPECT_EQ(SessionStore::accessToken(), "tok");
  // The log must not hold what the participant entered. "HEALTHY" is a fragment that also catches
  // HEALTHY_CONTROL.
  for (const char* secret : {"Secret#12", "02/28/1990", "5551234567", "HEALTHY"}) {
    EXPECT_FALSE(loggedLineContaining(secret)) << secret;
  }
}

TEST_F(SignUpScreenTest, DatePartsMoveOnEmptyWhenOverfullAndRefuseADayTheYearLacks) {
  ASSERT_TRUE(driver.tap("#ageBtn"));
  EXPECT_FALSE(screen->dobStackView->isHidden());
  EXPECT_TRUE(screen->ageBtn->isHidden());
  ASSERT_TRUE(driver.tap("#dayField"));
  typeKeys("1");
  // Both digits arrive in one insertion, making "123", so the field must clear on a jump past its
  // length as well as on single keys.
  screen->dayField->insertText("23");
  EXPECT_EQ(screen->dayField->text(), "") << "a third digit starts the day again";

  // Queued ahead of the first Sign Up, which is refused on the screen and sends nothing, so the
  // reply is still there for the corrected form.
  backEnd.reply("POST", "qir/registerUser", ScriptedReply(200, signUpAcceptedReply));
  fillForm("02291990");
  EXPECT_EQ(errorOn(*screen->dayField), "") << "29 February passes while the year is unknown";
  ASSERT_TRUE(driver.tap("#signUpButton"));
  EXPECT_EQ(alertTitle(), "Please enter correct dob");
  EXPECT_EQ(alertButton(), "OK");
  // 1990 has no 29 February, so Sign Up marks the day that passed while it was being typed.
  EXPECT_EQ(errorOn(*screen->dayField), "DD");
  dismissAlert();
  EXPECT_TRUE(backEnd.requests().empty());

  ASSERT_TRUE(driver.tap("#dayField"));
  // The day still holds "29", so it is emptied first; typing onto it would overfill the field and
  // clear it midway.
  screen->dayField->setText("");
  typeKeys("28");
  EXPECT_EQ(errorOn(*screen->dayField), "");
  ASSERT_TRUE(driver.tap("#signUpButton"));
  awaitReply(*screen);
  EXPECT_EQ(backEnd.requests().at(0).json->at("dateOfBirth"), "02/28/1990");
}

TEST_F(SignUpScreenTest, MissingFieldsAreMarkedOneAtATime) {
  ASSERT_TRUE(driver.tap("#signUpButton"));
  EXPECT_EQ(errorOn(*screen->firstNameTextField), "Please enter first name");
  // The email is blank too, but marking stops at the first missing field.
  EXPECT_EQ(errorOn(*screen->emailTextField), "");
  ASSERT_TRUE(driver.type("#firstNameTextField", "ana"));
  ASSERT_TRUE(driver.type("#lastNameTextField", "smith"));
  ASSERT_TRUE(driver.tap("#signUpButton"));
  EXPECT_EQ(errorOn(*screen->ageTextField), "Please enter date of birth");
  EXPECT_TRUE(screen->dobLbl->isHidden());
  EXPECT_EQ(screen->firstNameTextField->text(), "Ana");
  EXPECT_TRUE(backEnd.requests().empty());
}

TEST_F(SignUpScreenTest, RefusedOrUntoldRegistrationShowsItsTitleAndStoresNothing) {
  struct Case {
    ScriptedReply reply;
    std::string title;
    // A refusal's Retry is the form's next Sign Up; the words in doubt have OK alone.
    std::string button = "Retry";
  };
  const Case cases[] = {
      // Any refusal with a reason is told in its words, whatever they say.
      {ScriptedReply(429, R"({"error":{"code":429,"message":"Too many accounts were registered from this address."}})"),
       "Too many accounts were registered from this address."},
      {ScriptedReply(400, R"({"error":{"reason":"broken"}})"), requestTakingLongerTitle},
      // Accepted without the session: the account may have been made.
      {ScriptedReply(200, R"({"data":{"authToken":"tok","firstName":"a"}})"),
       "Your registration details may have been saved", "OK"},
  };
  // The form is filled once and sent three times, which also shows that a refusal leaves the
  // entries in place.
  fillForm("02281990");
  for (const Case& c : cases) {
    backEnd.reply("POST", "qir/registerUser", c.reply);
    ASSERT_TRUE(driver.tap("#signUpButton"));
    awaitReply(*screen);
    EXPECT_EQ(alertTitle(), c.title) << c.reply.body;
    EXPECT_EQ(alertButton(), c.button);
    dismissAlert();
    EXPECT_EQ(topScreen(), "SignUpViewController");
  }
  // The last reply did carry a token, yet nothing may be stored from a reply that lacks the rest
  // of the session.
  EXPECT_FALSE(SessionStore::storedAccessToken().has_value());
}

// An address that has an account already cannot register again: the words lead to sign-in.
TEST_F(SignUpScreenTest, AnAddressWithAnAccountLeadsToSignIn) {
  backEnd.reply("POST", "qir/registerUser",
                ScriptedReply(409, R"({"error":{"code":409,"message":"Email Address Already registered"}})"));
  fillForm("02281990");
  ASSERT_TRUE(driver.tap("#signUpButton"));
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Email Address Already registered");
  // This refusal offers sign-in where other refusals offer Retry, and dismissing the alert also
  // closes the form.
  EXPECT_EQ(alertButton(), "Sign In");
  dismissAlert();
  EXPECT_EQ(topScreen(), "Root") << "back at the screen the form was opened from";
  EXPECT_FALSE(SessionStore::storedAccessToken().has_value());
}

TEST_F(SignUpScreenTest, ChoicesAndTheTermsPage) {
  ASSERT_TRUE(driver.tap("#isHealthyYesBtn"));
  EXPECT_EQ(screen->rules.isHealthSelected, 1);
  ASSERT_TRUE(driver.tap("#isHealthyNoBtn"));
  EXPECT_EQ(screen->rules.isHealthSelected, 0);

  EXPECT_TRUE(screen->rules.isTermsChecked);
  ASSERT_TRUE(driver.tap("#termsBtn"));
  EXPECT_TRUE(screen->rules.isTermsChecked) << "the first tap selects the caption and keeps the box ticked";
  ASSERT_TRUE(driver.tap("#termsBtn"));
  EXPECT_FALSE(screen->rules.isTermsChecked);

  // The participant-type list closes on a touch outside it, choosing nothing.
  ASSERT_TRUE(driver.tap("#typeOfPatientBtn"));
  ASSERT_TRUE(driver.find("Psoriasis"));
  ASSERT_TRUE(driver.tapAroundAlert());
  settle();
  EXPECT_EQ(DropDown::shownDropDown(), nullptr);
  EXPECT_FALSE(driver.find("Psoriasis"));
  // Opening the list again shows that closing it from outside leaves the button usable; choosing a
  // row must close it too.
  ASSERT_TRUE(driver.tap("#typeOfPatientBtn"));
  ASSERT_TRUE(driver.tap("Psoriasis"));
  settle();
  EXPECT_EQ(DropDown::shownDropDown(), nullptr);

  ASSERT_TRUE(driver.tap("#termsUrlBtn"));
  EXPECT_EQ(platform::UIApplication::shared().openedURLs().back(), AppConfig::shared().termsURL);

  ASSERT_TRUE(driver.tap("#passwordTextField"));
  EXPECT_FALSE(screen->popUpInnerView->isHidden()) << "the password rules show on the first focus";
  // The dimming covers the whole window, the status-bar strip at its top included.
  EXPECT_EQ(screen->popUpView->superview(), window);
  EXPECT_EQ(screen->popUpView->frame(), window->bounds());
  ASSERT_TRUE(driver.tap("#crossBtnOutlt"));
  EXPECT_TRUE(screen->popUpView->isHidden());
  EXPECT_EQ(screen->popUpView->superview(), screen->view()) << "closed, it goes back into the screen";
}

}  // namespace
}  // namespace app
