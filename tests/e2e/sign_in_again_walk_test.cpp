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

}  // namespace
}  // namespace e2e
