// Signing in again on the same phone, walked against the study server: a participant still
// enrolling chooses their passcode anew, and a session the server has ended since the last start
// leads to sign-in under the passcode lock, which stays up until it is answered; a registration
// that finds the address has an account leads to sign-in with it, which signs in at the first tap.
#include <gmock/gmock.h>

#include "server/database.h"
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

// The participant, enrolled, signs up again on a new phone: "already exists" leads to sign-in
// with the address filled in, and the password alone signs in at the first tap.
TEST_F(SignInAgainWalkTest, AnAddressThatHasAnAccountSignsInFromTheRegistration) {
  constexpr const char* email = "ivy@example.org";
  constexpr const char* password = "Secret#I4";
  enrolThroughTheServer(email, password);
  ASSERT_EQ(walk(lines({"type #securityKeyTextField " + std::string(accessCode), "tap #submitBtn",
                        "wait-for #logInButton", "tap #signUpButton", "wait-for #firstNameTextField",
                        "type #firstNameTextField Ivy", "type #lastNameTextField Again", "tap #ageBtn",
                        "type #monthField 02281990", std::string("type #emailTextField ") + email,
                        "tap #phnFieldBtn", "type #countryCodeField 5551234567",
                        std::string("type #passwordTextField ") + password, "tap #crossBtnOutlt",
                        "tap #typeOfPatientBtn", "tap Eczema", "tap #signUpButton",
                        "wait-for An account with this email address already exists", "alert Sign In",
                        "wait-for-gone #firstNameTextField", "wait-for #logInButton",
                        snapshot("sign-in-again-4-address-filled-in"),
                        std::string("type #passwordTextField ") + password, "tap #logInButton",
                        "wait-for Email code to", snapshot("sign-in-again-5-signed-in"), "tap Email code to",
                        "wait-for #continueButton", "tap #continueButton", "wait-for #otpTextField1",
                        std::string("type #otpTextField1 ") + verificationCode, "tap #submitButton",
                        "wait-for Enable personal passcode"})),
            0)
      << output;
  const std::string filled = printedAt("sign-in-again-4-address-filled-in");
  EXPECT_THAT(filled, HasSubstr("LoginViewController"));
  EXPECT_THAT(filled, HasSubstr(email));
  const std::string signedIn = printedAt("sign-in-again-5-signed-in");
  EXPECT_THAT(signedIn, HasSubstr("ReceiveVerificationCodeViewController"));
  EXPECT_THAT(output, Not(HasSubstr("Please check the error above")));
  EXPECT_EQ(callsTo("POST /api/qir/authenticate"), 1u) << "one tap, one sign-in";

  study_server::Database database(folder / "server" / "study.sqlite3");
  EXPECT_EQ(study_server::integerOf(database.query("SELECT COUNT(*) FROM users")[0][0]), 1) << "no second account";
  EXPECT_EQ(study_server::integerOf(
                database.query("SELECT COUNT(*) FROM sessions WHERE verified = 1 AND user_id = "
                               "(SELECT id FROM users WHERE email = 'ivy@example.org')")[0][0]),
            1)
      << "the phone's sign-in, verified with its code, ended the enrolment's";
  EXPECT_FALSE(phoneSession().empty());
}

}  // namespace
}  // namespace e2e
