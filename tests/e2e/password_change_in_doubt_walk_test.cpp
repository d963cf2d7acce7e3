// A password change alone whose reply was lost. No read shows a password, and the change is never
// sent again to learn its fate: a sign-in with the new password tells it in force, and it is told
// updated and its passwords leave the form; where that sign-in gets no answer either, it is told it
// may have been saved, never failed, and the next Save signs in again before it sends anything.
// Either way the change is made once, and a Save after it changes nothing and counts no wrong
// password. Another new password given on the form while the change is in doubt goes, once the
// sign-in shows the first in force, as a change from it, never from the password it replaced.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "tests/e2e/password_sign_in.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* changedPassword = "Changed#34";
// The new password typed on further, "56" after the first, while the first is in doubt.
constexpr const char* furtherPassword = "Changed#3456";

// From home to My Account, the current password and a new one typed, saved: nothing else changed.
std::vector<std::string> passwordAloneSaved() {
  auto steps = joined({openAccount, {"wait-for-gone Loading"}, profileEditWithANewPassword});
  std::erase(steps, "type #mLastNameTextField son");
  return steps;
}

// The change told updated by the Save of `step`, then Save again on the same form.
std::vector<std::string> updatedAt(const std::string& step) {
  return {"wait-for Profile Updated successfully 30", "snapshot-" + step, "alert OK", "tap #mSaveButton",
          "wait-for Profile Updated successfully 30", "snapshot-end"};
}

// Whether the screen printed as `shown` has the three password fields empty.
bool passwordsEmptied(const std::string& shown) {
  for (const std::string id : {"#mOldPasswordTextField", "#mNewPasswordTextField", "#mReenterPasswordTextField"}) {
    const auto at = shown.find(id);
    if (at == std::string::npos) return false;
    const auto line = shown.rfind('\n', at);
    const std::string field = shown.substr(line + 1, at - line - 1);
    if (field.find("(empty)") == std::string::npos && field.find("placeholder") == std::string::npos) return false;
  }
  return true;
}

// The new password is the one that signs in; the names are as they were; the Save after the change
// was told updated is too, and the server counted no wrong password but `checksBeforeTheChange`: a
// sign-in with the new password that reached the server before the change did.
void changedOnceAndNoWrongPassword(const LostReplyRoadsTest& test, std::int64_t checksBeforeTheChange = 0) {
  // Read before the sign-ins below, whose old password counts.
  EXPECT_EQ(test.count("SELECT COALESCE(SUM(count), 0) FROM growing_bounds WHERE what = 'wrongPassword'"),
            checksBeforeTheChange)
      << "a wrong password counted";
  // Our server keeps the key of a call that changed something: the change's alone.
  expectKeys(test, "users/editPatient/1", 1);
  EXPECT_NE(test.text("SELECT password_hash FROM users"), test.passwordHashAtStart);
  EXPECT_EQ(signInStatus(test, changedPassword), 200);
  EXPECT_EQ(signInStatus(test, LostReplyRoadsTest::password), 401);
  EXPECT_EQ(test.text("SELECT last_name FROM users"), "Week");
  const std::string shown = test.shownAtEnd();
  EXPECT_THAT(shown, HasSubstr("Profile Updated successfully"));
  EXPECT_THAT(shown, Not(HasSubstr("The current password is not correct")));
}

// The change told in doubt, then the new password typed on further in both its fields and saved.
std::vector<std::string> anotherNewPasswordSaved() {
  return joined({passwordAloneSaved(), okAlert,
                 {"wait-for-gone Loading", "type #mNewPasswordTextField 56",
                  "type #mReenterPasswordTextField 56", "tap #mSaveButton", "wait-for Profile Updated successfully 30",
                  "snapshot-end", "alert OK"}});
}

// Only the last new password signs in, told updated, and each Save went once. Where the first
// change was stored (`firstStored`) the second went from its password, and no wrong password was
// counted; where it never reached the server, the sign-in that looked for it counted one, and the
// second went from the password it was to replace.
std::function<void(const LostReplyRoadsTest&)> changedFromThePasswordInForce(bool firstStored) {
  return [firstStored](const LostReplyRoadsTest& test) {
    toldInDoubt(test.shownAtFault());
    EXPECT_EQ(test.count("SELECT COALESCE(SUM(count), 0) FROM growing_bounds WHERE what = 'wrongPassword'"),
              firstStored ? 0 : 1)
        << "a change from a password not in force";
    EXPECT_EQ(callsMade(test, "POST", "users/editPatient/1"), 2u) << "each new password once";
    expectKeys(test, "users/editPatient/1", firstStored ? 2 : 1);
    EXPECT_EQ(signInStatus(test, furtherPassword), 200);
    EXPECT_EQ(signInStatus(test, changedPassword), 401);
    EXPECT_EQ(signInStatus(test, LostReplyRoadsTest::password), 401);
    EXPECT_EQ(test.text("SELECT last_name FROM users"), "Week");
    const std::string shown = test.shownAtEnd();
    EXPECT_THAT(shown, HasSubstr("Profile Updated successfully"));
    EXPECT_THAT(shown, Not(HasSubstr("The current password is not correct")));
  };
}

std::vector<Road> passwordInDoubtRoads() {
  using T = const LostReplyRoadsTest&;
  const FailedCall changeLost{Fault::replyLost, "POST", "users/editPatient/1", 1};
  return {
      // The sign-in with the new password settles the change.
      {"PasswordChangeSettledThenSavedAgain", Start::enrolled, changeLost,
       joined({passwordAloneSaved(), updatedAt("fault")}), {},
       [](T test) {
         EXPECT_TRUE(passwordsEmptied(test.shownAtFault())) << test.shownAtFault();
         changedOnceAndNoWrongPassword(test);
         EXPECT_EQ(callsMade(test, "POST", "users/editPatient/1"), 2u) << "the change and the Save, nothing again";
       }},
      // The settling sign-in dropped: told in doubt, never "lost" nor "failed"; the Save signs in
      // first and, the change in force, sends nothing.
      {"PasswordChangeInDoubtThenSettledBySave", Start::enrolled, changeLost,
       joined({passwordAloneSaved(), okAlert, {"wait-for-gone Loading", "tap #mSaveButton"}, updatedAt("settled")}),
       {},
       [](T test) {
         const std::string told = test.shownAtFault();
         EXPECT_THAT(told, HasSubstr("Alert \"Your new password may have been saved\""));
         toldInDoubt(told);
         EXPECT_FALSE(passwordsEmptied(told)) << "kept for the Save that settles it";
         EXPECT_THAT(test.shownAt("settled"), HasSubstr("Profile Updated successfully"));
         EXPECT_TRUE(passwordsEmptied(test.shownAt("settled")));
         changedOnceAndNoWrongPassword(test);
         EXPECT_EQ(callsMade(test, "POST", "users/editPatient/1"), 2u) << "the change and the last Save";
       },
       nullptr, nullptr, {settlingSignInDropped}},
      // The settling sign-in dropped: another new password typed on the same form, and Save signs
      // in with the first, finds it in force and changes from it.
      {"PasswordChangeInDoubtThenAnotherNewPassword", Start::enrolled, changeLost, anotherNewPasswordSaved(), {},
       changedFromThePasswordInForce(true), nullptr, nullptr, {settlingSignInDropped}},
      // The same with the change held until the program gave up on it, then stored.
      {"PasswordChangeHeldInDoubtThenAnotherNewPassword", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "users/editPatient/1", 1}, anotherNewPasswordSaved(), {},
       changedFromThePasswordInForce(true), nullptr, nullptr, {settlingSignInDropped}},
      // The same with the change dropped unsent: the sign-in finds the first not in force, and the
      // new password goes from the password the participant typed, still in force. (Both drops are
      // further failures: the walk counts one drop for the row's own.)
      {"PasswordChangeDroppedInDoubtThenAnotherNewPassword", Start::enrolled, {Fault::none, "POST", "", 1},
       anotherNewPasswordSaved(), {}, changedFromThePasswordInForce(false), nullptr, nullptr,
       {{Fault::dropped, "POST", "users/editPatient/1", 1}, settlingSignInDropped}},
      // The program ends while the change is still out (it reaches the server once the program has
      // gone): started again, the same change given again signs in first, is told updated, and goes
      // no more, never refused as a wrong current password.
      {"PasswordChangeOutAsTheProgramEndsThenGivenAgain", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "users/editPatient/1", 1}, joined({passwordAloneSaved(), {"quit"}}),
       joined({passwordAloneSaved(), {"wait-for Profile Updated successfully 30", "snapshot-end"}}),
       [](T test) {
         // The program may end before the change has left it: then the restart's sign-in with the
         // new password comes first, is refused once, and the change goes from there.
         const auto arrivals = test.failingGateway().arrivals();
         const auto first = [&](const std::string& path, int nth) {
           for (std::size_t at = 0; at < arrivals.size(); ++at) {
             if (arrivals[at].path == "/api/" + path && --nth == 0) return at;
           }
           return arrivals.size();
         };
         EXPECT_THAT(test.shownAt("named"), HasSubstr("Alert \"Your new password may have been saved.\""));
         EXPECT_THAT(test.shownAt("named"), HasSubstr("no screen of the app shows it"));
         const bool leftFirst = first("users/editPatient/1", 1) < first("qir/authenticate", 2);
         changedOnceAndNoWrongPassword(test, leftFirst ? 0 : 1);
         EXPECT_EQ(callsMade(test, "POST", "users/editPatient/1"), 1u) << "the change alone";
       }},
  };
}

// The change out as the program ends is on disk in doubt before it leaves: the restart names it.
INSTANTIATE_TEST_SUITE_P(PasswordInDoubt, LostReplyRoadsTest,
                         testing::ValuesIn(namedAtTheNextStart(
                             onBothBackEnds(passwordInDoubtRoads()),
                             {"PasswordChangeOutAsTheProgramEndsThenGivenAgain",
                              "PasswordChangeOutAsTheProgramEndsThenGivenAgainOnTheStudysBackEnd"})),
                         roadName);

}  // namespace
}  // namespace e2e
