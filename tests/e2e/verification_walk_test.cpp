// The code screen once someone has guessed too many codes, walked against the study server: the
// participant reads why verification waits, and the server takes no code, the right one included.
#include <gmock/gmock.h>

#include <algorithm>

#include "server/database.h"
#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

constexpr const char* guessEmail = "gus.guess@example.org";
constexpr const char* guessPassword = "Secret#G5";
constexpr const char* waitReason =
    "Too many wrong codes were entered. To keep your account safe, please wait 24 hours before trying again.";

// Five wrong codes typed on the code screen, each refused in an alert; the last of them ends
// with the alert that `last` names still up.
std::vector<std::string> fiveWrongCodes(const std::string& last) {
  std::vector<std::string> script;
  for (int guess = 1; guess <= 5; ++guess) {
    script.push_back("type #otpTextField1 135" + std::to_string(guess));
    script.push_back("tap #submitButton");
    if (guess < 5) {
      script.push_back("wait-for The verification code is invalid or has expired");
      script.push_back("alert Retry");
    }
  }
  script.push_back("wait-for " + last);
  return script;
}

class VerificationWalkTest : public ParticipantWalkTest {};

TEST_F(VerificationWalkTest, PastTenWrongCodesTheCodeScreenShowsWhyVerificationWaits) {
  enrolThroughTheServer(guessEmail, guessPassword);
  // The first start up to the code screen, where the code goes in.
  std::vector<std::string> script = firstStart(guessEmail, guessPassword);
  script.erase(std::find(script.begin(), script.end(), "wait-for #otpTextField1") + 1, script.end());
  for (const auto& line : fiveWrongCodes("Too many wrong codes. Please ask for a new code.")) script.push_back(line);
  script.insert(script.end(), {"alert Retry", "tap #resendCodeBtn", "wait-for A new verification code has been sent",
                               "alert Ok"});
  for (const auto& line : fiveWrongCodes("please wait 24 hours")) script.push_back(line);
  script.push_back(snapshot("verification-1-wrong-codes-wait"));
  // The right code now gets the same answer.
  script.insert(script.end(), {"alert Retry", "type #otpTextField1 " + std::string(verificationCode), "tap #submitButton",
                               "wait-for please wait 24 hours", "alert Retry", "tap #resendCodeBtn",
                               "wait-for please wait 24 hours"});
  script.push_back(snapshot("verification-2-resend-waits"));
  // Asked again from the channel screen, no code is sent and the reason shows there.
  script.insert(script.end(), {"alert Retry", "tap #backBtn", "wait-for #continueButton", "tap #backBtn",
                               "wait-for Email code to", "tap Email code to", "wait-for please wait 24 hours"});
  script.push_back(snapshot("verification-3-channel-waits"));
  ASSERT_EQ(walk(lines(script)), 0) << output;
  EXPECT_THAT(printedAt("verification-1-wrong-codes-wait"), testing::HasSubstr(waitReason));
  EXPECT_THAT(printedAt("verification-2-resend-waits"), testing::HasSubstr(waitReason));
  EXPECT_THAT(printedAt("verification-3-channel-waits"),
              testing::AllOf(testing::HasSubstr("ReceiveVerificationCodeViewController"), testing::HasSubstr(waitReason)));

  study_server::Database database(folder / "server" / "study.sqlite3");
  const auto counted = database.query("SELECT what, count FROM account_bounds ORDER BY what");
  ASSERT_EQ(counted.size(), 2u);
  EXPECT_EQ(study_server::textOf(counted[0][0]), "codeSent");
  EXPECT_EQ(study_server::integerOf(counted[0][1]), 2) << "the sign-in's code and one resend, no more";
  EXPECT_EQ(study_server::textOf(counted[1][0]), "wrongCode");
  EXPECT_EQ(study_server::integerOf(counted[1][1]), 10);
  EXPECT_TRUE(database.query("SELECT 1 FROM verification_codes").empty()) << "no code is left to guess";
  EXPECT_EQ(study_server::integerOf(database.query("SELECT COUNT(*) FROM sessions WHERE verified = 0")[0][0]), 1)
      << "the sign-in on the phone still waits for a code";
}

}  // namespace
}  // namespace e2e
