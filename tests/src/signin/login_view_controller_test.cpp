#include "src/signin/login_view_controller.h"

#include <fstream>

#include "platform/net/reachability.h"
#include "platform/security/keychain.h"
#include "src/base/session_store.h"
#include "src/base/error_alert_title.h"
#include "tests/src/signin/sign_in_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

constexpr const char* loginAcceptedReply =
    R"({"data":{"authToken":"tok","firstName":"ana","lastName":"smith","status":"NEW","dateOfBirth":"02/28/1990",
        "email":"ana@example.org","phoneNumber":"5551234567","tasksCreated":false}})";

class LoginScreenTest : public SignInScreenTest {
 protected:
  void SetUp() override {
    SignInScreenTest::SetUp();
    registerDouble("Main", "ReceiveVerificationCodeViewController");
    registerDouble("Main", "ForgotPasswordViewController");
    registerDouble("Main", "SignUpViewController");
    screen = showScene<LoginViewController>("LoginViewController");
  }
  // Types into each field, leaving the password field being edited.
  void fill(const std::string& email, const std::string& password) {
    ASSERT_TRUE(driver.type("#emailAddressTextField", email));
    ASSERT_TRUE(driver.type("#passwordTextField", password));
  }
  std::string emailError() const { return screen->emailAddressTextField->errorMessage().value_or(""); }
  std::string passwordError() const { return screen->passwordTextField->errorMessage().value_or(""); }

  std::shared_ptr<LoginViewController> screen;
};

TEST_F(LoginScreenTest, EmptyAndInvalidFieldsAreMarkedWithoutARequest) {
  ASSERT_TRUE(driver.tap("#logInButton"));
  EXPECT_EQ(emailError(), "Please enter emailId");
  EXPECT_EQ(passwordError(), "");

  fill("ana@-example.org", "");
  ASSERT_TRUE(driver.tap("#logInButton"));
  EXPECT_EQ(emailError(), "Invalid Email Id");
  EXPECT_EQ(passwordError(), "Please enter password");

  ASSERT_TRUE(driver.type("#passwordTextField", "anything"));
  ASSERT_TRUE(driver.tap("#logInButton"));
  EXPECT_EQ(alertTitle(), "Please check the error above");
  EXPECT_EQ(alertButton(), "OK");
  EXPECT_TRUE(backEnd.requests().empty());

  dismissAlert();
  ASSERT_TRUE(driver.tap("#emailAddressTextField"));
  EXPECT_EQ(emailError(), "") << "editing the field again clears its error";
}

TEST_F(LoginScreenTest, AVeryLongEmailIsMarkedInvalid) {
  // As pasted: the field holds the long text, then one more character is typed.
  screen->emailAddressTextField->setText(std::string(25000, 'a') + "@example.or");
  fill("g", "Secret#12");
  ASSERT_TRUE(driver.tap("#logInButton"));
  EXPECT_EQ(emailError(), "Invalid Email Id");
  EXPECT_EQ(alertTitle(), "Please check the error above");
  EXPECT_TRUE(backEnd.requests().empty());
}

// The registration that finds an account fills the address in: it is checked as if typed.
TEST_F(LoginScreenTest, AnAddressFilledInIsCheckedAsIfTyped) {
  backEnd.reply("POST", "qir/authenticate", ScriptedReply(200, loginAcceptedReply));
  screen->emailAddressTextField->setText("ana@-example.org");
  ASSERT_TRUE(driver.type("#passwordTextField", "Secret#12"));
  ASSERT_TRUE(driver.tap("#logInButton"));
  EXPECT_EQ(emailError(), "Invalid Email Id");
  EXPECT_EQ(alertTitle(), "Please check the error above");
  EXPECT_TRUE(backEnd.requests().empty());
  dismissAlert();

  screen->emailAddressTextField->setText("ana@example.org");
  ASSERT_TRUE(driver.tap("#logInButton"));
  awaitReply(*screen);
  EXPECT_EQ(emailError(), "");
  EXPECT_EQ(backEnd.requests().size(), 1u);
  EXPECT_EQ(topScreen(), "ReceiveVerificationCodeViewController");
}

TEST_F(LoginScreenTest, OfflineSignInSendsNothing) {
  platform::Reachability::shared().setReachable(false);
  fill("ana@example.org", "Secret#12");
  ASSERT_TRUE(driver.tap("#logInButton"));
  EXPECT_EQ(alertTitle(), "Please Connect to Internet!");
  EXPECT_EQ(alertButton(), "Retry");
  EXPECT_TRUE(backEnd.requests().empty());
}

TEST_F(LoginScreenTest, AcceptedSignInOpensTheChannelChoice) {
  platform::Keychain::standard().set("visited", KeychainItem::isHomeScreenVisited);
  backEnd.reply("POST", "qir/authenticate", ScriptedReply(200, loginAcceptedReply));
  fill("ana@example.org", "Secret#12");
  ASSERT_TRUE(driver.tap("#logInButton"));
  awaitReply(*screen);

  EXPECT_EQ(topScreen(), "ReceiveVerificationCodeViewController");
  EXPECT_FALSE(platform::Keychain::standard().get(KeychainItem::isHomeScreenVisited).has_value());
  EXPECT_EQ(SessionStore::accessToken(), "tok");
  EXPECT_FALSE(loggedLineContaining("Secret#12"));
  EXPECT_FALSE(loggedLineContaining("Ana Smith"));
}

TEST_F(LoginScreenTest, FailuresBecomeTheirAlertTitles) {
  struct Case {
    ScriptedReply reply;
    std::string title;
  };
  const Case cases[] = {
      {ScriptedReply(401, R"({"error":{"code":401,"message":"User not found"}})"), "User not found"},
      {ScriptedReply(200, R"({"error":{"code":1,"message":"Account locked"}})"), requestTakingLongerTitle},
      {ScriptedReply(200, R"({"data":{"authToken":"tok","firstName":"a","lastName":"b","status":"NEW"}})"),
       requestTakingLongerTitle},
      {ScriptedReply(200, R"({"data":{"authToken":"tok","firstName":"a","lastName":"b","status":"NEW",)")
           .droppedAfter(20),
       "Please check network connection"},
  };
  fill("ana@example.org", "Secret#12");
  for (const Case& c : cases) {
    backEnd.reply("POST", "qir/authenticate", c.reply);
    ASSERT_TRUE(driver.tap("#logInButton"));
    awaitReply(*screen);
    EXPECT_EQ(alertTitle(), c.title) << c.reply.body;
    EXPECT_EQ(alertButton(), "Retry");
    dismissAlert();
    EXPECT_EQ(topScreen(), "LoginViewController");
    EXPECT_EQ(screen->passwordTextField->text(), "Secret#12") << "the fields keep what was typed";
  }
  EXPECT_FALSE(SessionStore::storedAccessToken().has_value());
}

TEST_F(LoginScreenTest, OpensPasswordResetAndRegistration) {
  ASSERT_TRUE(driver.tap("#forgotPassBtn"));
  settle();
  EXPECT_EQ(topScreen(), "ForgotPasswordViewController");
  // The stand-in screen has no back button of its own and the bar is hidden, as in the app.
  navigation->popViewController(false);
  settle();
  ASSERT_TRUE(driver.tap("#signUpButton"));
  settle();
  EXPECT_EQ(topScreen(), "SignUpViewController");
}

TEST_F(LoginScreenTest, VersionLineReadsTheBundleOrFallsBack) {
  EXPECT_EQ(screen->appVersionLbl->text(), appVersionText());
  const auto writeInfo = [&](const std::string& info) {
    std::ofstream(dataFolder() / "Info.json") << info;
    return platform::Bundle(dataFolder());
  };
  EXPECT_EQ(appVersionText(writeInfo(R"({"CFBundleShortVersionString":"2.4","CFBundleVersion":"17"})")),
            "Version: 2.4 Build: 17");
  EXPECT_EQ(appVersionText(writeInfo(R"({"CFBundleVersion":17})")), "Version: 1.0 Build: 1");
}

}  // namespace
}  // namespace app
