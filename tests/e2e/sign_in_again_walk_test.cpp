// Signing in again on the same phone, walked against the study server: a participant still
// enrolling chooses their passcode anew, and a session the server has ended since the last start
// leads to sign-in under the passcode lock, which stays up until it is answered.
#include <gmock/gmock.h>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

class SignInAgainWalkTest : public ParticipantWalkTest {
 protected:
  // How often the server has answered `call` ("POST /api/..."), as its console lists the calls.
  std::size_t callsTo(const std::string& call) const {
    const std::string console = server->console();
    std::size_t count = 0;
    for (auto at = console.find(call + " "); at != std::string::npos; at = console.find(call + " ", at + 1)) ++count;
    return count;
  }
  // From the sign-in screen to the code entry's Submit.
  static std::string signIn(const std::string& email, const std::string& password) {
    return "type #emailAddressTextField " + email + "\ntype #passwordTextField " + password +
           "\ntap #logInButton\nwait-for Email code to\ntap Email code to\nwait-for #continueButton\n"
           "tap #continueButton\nwait-for #otpTextField1\ntype #otpTextField1 " + verificationCode +
           "\ntap #submitButton\n";
  }
};

TEST_F(SignInAgainWalkTest, AParticipantStillEnrollingSetsTheirPasscodeAgainAfterSigningIn) {
  const WalkingParticipant maya{"Maya", "Again", "maya@example.org", "Secret#M5"};
  const auto pictures = [this](const std::string& step) { return picture("sign-in-again-" + step); };
  ASSERT_EQ(walk("type #securityKeyTextField " + std::string(accessCode) + "\ntap #submitBtn\n" +
                 signUpToStudyListScript(maya, pictures) +
                 "tap #logoutBtn\n"
                 "wait-for #logInButton\n" +
                 signIn(maya.email, maya.password) +
                 "wait-for Enable personal passcode\n"
                 "wait-for #confirmPassTextField1\n"
                 "snapshot " + picture("sign-in-again-1-passcode") + "\n"
                 "type #passcodeTextField1 1357\n"
                 "type #confirmPassTextField1 1357\n"
                 "tap #setButton\n"
                 "wait-for Demo Eczema Study\n"),
            0)
      << output;
  EXPECT_THAT(printedAt("sign-in-again-1-passcode"), HasSubstr("SetPasscodeViewController"));
  // The tasks are asked for at each verification of the participant still new.
  EXPECT_EQ(callsTo("POST /api/qir/patient/saveUserTasks"), 2u) << server->console();
}

// The session ended on the server while the app was closed: home's task list, behind the lock of a
// cold start, finds it ended. Sign-in takes home's place under the lock, which stays until the
// passcode is typed.
TEST_F(SignInAgainWalkTest, ASessionEndedSinceTheLastStartLeavesTheLockUpOverTheSignIn) {
  constexpr const char* email = "lou@example.org";
  constexpr const char* password = "Secret#L8";
  enrolThroughTheServer(email, password);
  ASSERT_EQ(walk(lines(firstStart(email, password))), 0) << output;
  ASSERT_EQ(walk(lines(secondStart())), 0) << output;
  const std::string endedToken = phoneSession();
  ASSERT_TRUE(signInElsewhere(email, password));

  ASSERT_EQ(walk(lines({"wait-for Enter personal passcode", "settle",
                        snapshot("sign-in-again-2-lock-after-ended-session"),
                        "type #passcodeTextField1 " + std::string(passcode), "tap #submitBtn", "wait-for #logInButton",
                        snapshot("sign-in-again-3-sign-in-after-unlock")})),
            0)
      << output;
  const std::string locked = printedAt("sign-in-again-2-lock-after-ended-session");
  EXPECT_THAT(locked, HasSubstr("SetPasscodeViewController"));
  EXPECT_THAT(locked, Not(HasSubstr("#logInButton"))) << "the lock covers the sign-in screen";
  EXPECT_THAT(printedAt("sign-in-again-3-sign-in-after-unlock"), HasSubstr("LoginViewController"));
  EXPECT_THAT(server->console(), HasSubstr("GET /api/qir/patient/task-list 401"));
  EXPECT_FALSE(endedToken.empty());
  EXPECT_EQ(phoneSession(), "") << "the ended session is gone from the phone";
}

}  // namespace
}  // namespace e2e
