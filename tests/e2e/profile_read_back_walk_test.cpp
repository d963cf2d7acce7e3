// The profile edit with a new password whose reply never came: the account read after it shows
// the edit's names and a sign-in with the new password succeeds, so the edit was stored with its
// password and the participant hears that it was, whether the reads come after the time-out or
// before it (the lock between); a change of the password alone, which no account read shows,
// settled by the sign-in alone and never sent again; and the same password change given again
// after a restart, whose current password the server tells as wrong (it tests one password per
// try), or, with the new password typed as the current one, as already made.
#include <gmock/gmock.h>

#include "server/passwords.h"
#include "tests/e2e/password_sign_in.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* newPassword = "Changed#34";

// From home to My Account, editing on, the current password and a new one typed.
std::vector<std::string> passwordChangeTyped(const std::vector<std::string>& namesTyped,
                                             const std::string& current = LostReplyRoadsTest::password) {
  return joined({{"tap #sideMenuBtn", "wait-for My Account", "tap My Account", "wait-for #editBtn",
                  "wait-for-gone Loading", "tap #editBtn", "alert OK"},
                 namesTyped,
                 {"type #mOldPasswordTextField " + current, "type #mNewPasswordTextField " + std::string(newPassword),
                  "tap #mHideInfoViewButton", "type #mReenterPasswordTextField " + std::string(newPassword),
                  "tap #mSaveButton"}});
}

const std::vector<std::string> withTheLastNameChanged = {"type #mLastNameTextField son"};

const std::vector<std::string> passcodeAndTheReadBack = {"type #passcodeTextField1 2580", "tap #submitBtn",
                                                         "wait-for Profile Updated successfully 30", "settle 30",
                                                         "snapshot-end"};

// The edit stored whole, the new password the one that signs in, and the screen telling it
// updated with no word of a loss.
void storedAndToldUpdated(const LostReplyRoadsTest& test) {
  EXPECT_EQ(test.text("SELECT last_name FROM users"), "Weekson");
  EXPECT_NE(test.text("SELECT password_hash FROM users"), test.passwordHashAtStart);
  EXPECT_EQ(signInStatus(test, newPassword), 200);
  EXPECT_EQ(signInStatus(test, LostReplyRoadsTest::password), 401);
  const std::string shown = test.shownAtEnd();
  EXPECT_THAT(shown, HasSubstr("Profile Updated successfully"));
  EXPECT_THAT(shown, Not(HasSubstr("The network connection was lost."))) << "the stored edit told as lost";
  EXPECT_THAT(shown, Not(HasSubstr("The request timed out.")));
}

// What the first walk's change left on the server, for the change given again to leave alone.
struct AfterTheFirstChange {
  std::string passwordHash;
  std::string phoneSessionDigest;
};
AfterTheFirstChange afterTheFirstChange;

std::vector<Road> profileRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The read after the lost reply shows the names sent: the alert that called the edit lost is
      // taken back and the edit told updated.
      {"ProfilePasswordLostThenReadBack", Start::enrolled, {Fault::replyLost, "POST", "users/editPatient/1", 1},
       joined({passwordChangeTyped(withTheLastNameChanged),
               {"wait-for Profile Updated successfully 30", "settle 30", "snapshot-end"}}),
       {}, storedAndToldUpdated},
      // Held past its time-out while the lock is up: the failure and the read after it come behind
      // the lock, and the passcode uncovers only the word that it was updated.
      {"ProfilePasswordHeldWhileLockedTimesOutBeforeTheUnlocksRead", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "users/editPatient/1", 1},
       joined({passwordChangeTyped(withTheLastNameChanged),
               {"background 600", "wait-for Enter personal passcode", "settle 30"}, passcodeAndTheReadBack}),
       {}, storedAndToldUpdated},
      // Its reply kept waiting until the unlock's read (the walk's second of the account, after the
      // profile's own) has left: the read shows it stored while it is still out, and its late
      // time-out tells nothing.
      {"ProfilePasswordHeldWhileLockedTimesOutAfterTheUnlocksRead", Start::enrolled,
       {Fault::replyWithheldUntilNextCall, "POST", "users/editPatient/1", 1, "POST", "users/getAccountSettingData", 2},
       joined({passwordChangeTyped(withTheLastNameChanged), {"background 600", "wait-for Enter personal passcode"},
               passcodeAndTheReadBack}),
       {},
       [](T test) {
         storedAndToldUpdated(test);
         EXPECT_EQ(test.output.find("Alert \"Failed\""), std::string::npos) << "the late time-out told";
       }},
      // A password alone shows nothing an account read could prove stored: the sign-in with it
      // settles it, and the participant is told it was updated before leaving. After a restart the
      // same change given again is told its current password is wrong (the new one is never tested
      // with it), and changes nothing.
      {"PasswordChangeLostIsSettledThenGivenAgainAfterARestart", Start::enrolled,
       {Fault::replyLost, "POST", "users/editPatient/1", 1},
       joined({passwordChangeTyped({}), {"wait-for Profile Updated successfully 30", "snapshot-fault", "alert OK"}}),
       joined({passwordChangeTyped({}), {"wait-for The current password is not correct 30", "settle 30", "snapshot-end"}}),
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("The network connection was lost.")));
         EXPECT_EQ(callsMade(test, "POST", "users/editPatient/1"), 2u) << "the first and the restart's, nothing again";
         const std::string shown = test.shownAtEnd();
         EXPECT_THAT(shown, HasSubstr("The current password is not correct"));
         EXPECT_THAT(shown, Not(HasSubstr("already been changed")));
         EXPECT_THAT(shown, Not(HasSubstr("Please check network connection")));
         EXPECT_EQ(test.text("SELECT password_hash FROM users"), afterTheFirstChange.passwordHash)
             << "the password changed again";
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM sessions WHERE token_digest = '" +
                              afterTheFirstChange.phoneSessionDigest + "'"),
                   1)
             << "the phone's session ended";
         EXPECT_EQ(signInStatus(test, newPassword), 200);
         EXPECT_EQ(signInStatus(test, LostReplyRoadsTest::password), 401);
       },
       nullptr,
       [](LostReplyRoadsTest& test) {
         afterTheFirstChange = {test.text("SELECT password_hash FROM users"),
                                study_server::tokenDigest(test.phoneSession())};
         EXPECT_NE(afterTheFirstChange.passwordHash, test.passwordHashAtStart) << "the first change was stored";
         EXPECT_THAT(test.shownAtFault(), HasSubstr("Profile Updated successfully"));
       }},
      // The settling sign-in held past the time-out: only then is the change told in doubt, never failed,
      // and the next Save signs in again and is told it was updated, sending nothing.
      {"PasswordChangeAndItsSettlingCallLost", Start::enrolled, {Fault::replyLost, "POST", "users/editPatient/1", 1},
       joined({passwordChangeTyped({}), okAlert,
               {"wait-for-gone Loading", "tap #mSaveButton", "wait-for Profile Updated successfully 30",
                "snapshot-end"}}),
       {},
       [](T test) {
         toldInDoubt(test.shownAtFault());
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("already been changed")));
         expectKeys(test, "users/editPatient/1", 1);
         EXPECT_EQ(callsMade(test, "POST", "users/editPatient/1"), 1u) << "the change alone";
         EXPECT_NE(test.text("SELECT password_hash FROM users"), test.passwordHashAtStart);
         EXPECT_EQ(signInStatus(test, newPassword), 200);
       },
       nullptr, nullptr, {{Fault::heldPastTimeOut, "POST", "qir/authenticate", 2}}},
      // Given again after a restart with the new password as the current one too: told as already
      // made, and nothing changes.
      {"PasswordChangeLostThenGivenWithItsNewPasswordAfterARestart", Start::enrolled,
       {Fault::replyLost, "POST", "users/editPatient/1", 1},
       joined({passwordChangeTyped({}), {"wait-for Profile Updated successfully 30", "alert OK"}}),
       joined({passwordChangeTyped({}, newPassword), {"wait-for already been changed 30", "settle 30", "snapshot-end"}}),
       [](T test) {
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Your password has already been changed to this new password"));
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Alert \"Password Already Changed\""));
         EXPECT_EQ(test.text("SELECT password_hash FROM users"), afterTheFirstChange.passwordHash)
             << "the password changed again";
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM sessions WHERE token_digest = '" +
                              afterTheFirstChange.phoneSessionDigest + "'"),
                   1)
             << "the phone's session ended";
       },
       nullptr,
       [](LostReplyRoadsTest& test) {
         afterTheFirstChange = {test.text("SELECT password_hash FROM users"),
                                study_server::tokenDigest(test.phoneSession())};
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(ProfileReadBack, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(profileRoads())), roadName);

}  // namespace
}  // namespace e2e
