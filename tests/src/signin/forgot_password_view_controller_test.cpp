/*
 * Submits the forgotten-password form against a scripted back end and checks the field error, the
 * alert, the request sent and the screen left on top. An address is checked before anything goes
 * out; after that the reply decides whether the screen closes or stays for a retry.
 */
#include "src/signin/forgot_password_view_controller.h"

#include "platform/net/reachability.h"
#include "tests/src/signin/sign_in_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

class ForgotPasswordTest : public SignInScreenTest {
 protected:
  void SetUp() override {
    SignInScreenTest::SetUp();
    screen = pushScene<ForgotPasswordViewController>("ForgotPasswordViewController");
  }
  // Empty text stands for no error.
  std::string emailError() const { return screen->emailAddressTextField->errorMessage().value_or(""); }

  std::shared_ptr<ForgotPasswordViewController> screen;
};

TEST_F(ForgotPasswordTest, AddressIsCheckedAsItStandsWhenSubmitted) {
  ASSERT_TRUE(driver.tap("#submitBtn"));
  EXPECT_EQ(emailError(), "Please enter email");

  ASSERT_TRUE(driver.type("#emailAddressTextField", "ana@example"));
  ASSERT_TRUE(driver.type("#emailAddressTextField", ".org "));
  ASSERT_TRUE(driver.tap("#submitBtn"));
  EXPECT_EQ(emailError(), "INVALID EMAIL");
  EXPECT_EQ(alertTitle(), "Please check the error above");
  EXPECT_EQ(alertButton(), "OK");
  dismissAlert();
  EXPECT_TRUE(backEnd.requests().empty());

  // Typed and submitted while still editing: the fresh address is what counts.
  backEnd.reply("POST", "password/forget-password",
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"sent"}})"));
  // Cleared first, or the new address would be appended to the rejected one.
  screen->emailAddressTextField->setText("");
  ASSERT_TRUE(driver.type("#emailAddressTextField", "ana@example.org"));
  ASSERT_TRUE(driver.tap("#submitBtn"));
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "The password reset link has been sent to your email.");
  EXPECT_EQ(alertButton(), "Ok");
  EXPECT_EQ(topScreen(), "Root");
  // The first request recorded is this one, since the two rejected submissions sent nothing.
  const auto sent = backEnd.requests().at(0);
  EXPECT_EQ(sent.json, (nlohmann::json{{"email", "ana@example.org"}}));
  EXPECT_FALSE(sent.headers.value("Authorization").has_value());
}

TEST_F(ForgotPasswordTest, RefusalsAndFailuresShowTheirOwnWords) {
  struct Case {
    ScriptedReply reply;
    std::string title;
  };
  // Three shapes of failure: a 200 that reports no success shows its responseMessage, an error
  // status shows the message inside error, and a 200 without data gets fixed words.
  const Case cases[] = {
      {ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":"No account with that address"}})"),
       "No account with that address"},
      {ScriptedReply(404, R"({"error":{"code":404,"message":"User not found"}})"), "User not found"},
      {ScriptedReply(200, R"({"ok":true})"), "No Data found"},
  };
  // Typed once: the address stays in the field through each refusal, so every pass submits it
  // again.
  ASSERT_TRUE(driver.type("#emailAddressTextField", "ana@example.org"));
  for (const Case& c : cases) {
    backEnd.reply("POST", "password/forget-password", c.reply);
    ASSERT_TRUE(driver.tap("#submitBtn"));
    awaitReply(*screen);
    EXPECT_EQ(alertTitle(), c.title) << c.reply.body;
    EXPECT_EQ(alertButton(), "Retry");
    dismissAlert();
    EXPECT_EQ(topScreen(), "ForgotPasswordViewController");
  }
  // Offline, the alert comes without a reply to await, and the count stays at the three requests
  // of the loop.
  platform::Reachability::shared().setReachable(false);
  ASSERT_TRUE(driver.tap("#submitBtn"));
  EXPECT_EQ(alertTitle(), "Please Connect to Internet!");
  EXPECT_EQ(backEnd.requests().size(), 3u);
}

}  // namespace
}  // namespace app
