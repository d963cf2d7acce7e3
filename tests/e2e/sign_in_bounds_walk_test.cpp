// What the sign-in and registration screens show when the study server refuses them for a rule of
// its own, walked against the server: the wait past too many wrong passwords, the right password
// included, and a date of birth the server cannot read.
#include <gmock/gmock.h>
#include <httplib.h>

#include "server/database.h"
#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;

class SignInBoundsWalkTest : public ParticipantWalkTest {
 protected:
  std::int64_t count(const std::string& sql) const {
    study_server::Database database(folder / "server" / "study.sqlite3");
    return study_server::integerOf(database.query(sql).at(0).at(0));
  }
};

TEST_F(SignInBoundsWalkTest, PastTenWrongPasswordsTheSignInScreenShowsTheWaitForTheRightOneToo) {
  constexpr const char* email = "wes.wait@example.org";
  constexpr const char* password = "Secret#W1";
  enrolThroughTheServer(email, password);
  httplib::Client client("127.0.0.1", server->port());
  for (int guess = 1; guess <= 10; ++guess) {
    const nlohmann::json attempt{{"email", email}, {"password", "Guess#" + std::to_string(guess)}};
    ASSERT_TRUE(client.Post("/api/qir/authenticate", attempt.dump(), "application/json"));
  }
  const std::string reason =
      "Bad credentials were entered too many times. To keep your account safe, please wait 1 minute before signing "
      "in again.";
  const std::int64_t sessions = count("SELECT COUNT(*) FROM sessions");
  ASSERT_EQ(walk(lines({"type #securityKeyTextField " + std::string(accessCode), "tap #submitBtn", "wait-for #logInButton",
                        "type #emailAddressTextField " + std::string(email), "type #passwordTextField " + std::string(password),
                        "tap #logInButton", "wait-for please wait 1 minute", snapshot("sign-in-bounds-1-wait"),
                        "alert Retry", "wait-for #logInButton"})),
            0)
      << output;
  EXPECT_THAT(printedAt("sign-in-bounds-1-wait"), HasSubstr("\"" + reason + "\""));
  EXPECT_THAT(screenAfter("alert Retry"), HasSubstr("LoginViewController"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM sessions"), sessions) << "the right password opened no session";
  EXPECT_EQ(count("SELECT strikes FROM growing_bounds WHERE holder LIKE 'account % from 127.0.0.1'"), 1);
}

TEST_F(SignInBoundsWalkTest, ADateOfBirthTheServerCannotReadIsShownOnTheRegistrationForm) {
  WalkingParticipant mo{"Mo", "Month", "mo@example.org", "Secret#M3"};
  mo.dateOfBirth = "01011850";  // a year no participant was born in, which the form's own checks let through
  const std::string signUp = signUpToStudyListScript(mo, [this](const std::string& step) { return picture("bounds-" + step); });
  const std::string tap = "tap #signUpButton\n";
  const std::string form = signUp.substr(0, signUp.find(tap, signUp.find("#passwordTextField")) + tap.size());
  ASSERT_EQ(walk("type #securityKeyTextField " + std::string(accessCode) + "\ntap #submitBtn\n" + form +
                 "wait-for Invalid dob\n" + snapshot("sign-in-bounds-2-invalid-dob") + "\n"),
            0)
      << output;
  EXPECT_THAT(printedAt("sign-in-bounds-2-invalid-dob"),
              HasSubstr("\"Invalid dob: please enter a real date of birth as MM/DD/YYYY.\""));
  EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 0) << "no account was made";
}

}  // namespace
}  // namespace e2e
