// The account's things whose reply is lost, told by what the back end holds: a password change,
// which no read shows, is told in force once a sign-in with the new password works, never failed
// and never sent again; a withdrawal is told received once the study status shows it ended the
// session; a notification schedule and a medicine's end date are told saved once their reads show
// them stored. Each is stored once, and no word contradicts what is stored. A switch turned whose
// reply is lost and whose read fails too is read again when Settings shows again, and settled there
// against its own switch, whatever was turned since.
#include <gmock/gmock.h>

#include <algorithm>

#include "tests/e2e/password_sign_in.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* changedPassword = "Changed#34";

// Nothing the participant read says the thing is lost or failed.
void toldNoLoss(const LostReplyRoadsTest& test) {
  for (const char* word : {"Alert \"The network connection was lost.\"", "Alert \"Failed\"",
                           "may have been saved", "The current password is not correct"}) {
    EXPECT_EQ(test.output.find(word), std::string::npos) << word;
  }
}

// The one record of `kind` the call to `path` stored, sent once and told without a loss.
std::vector<nlohmann::json> storedOnce(const LostReplyRoadsTest& test, const std::string& kind, const std::string& path) {
  toldNoLoss(test);
  EXPECT_EQ(callsMade(test, "POST", path), 1u) << path;
  const auto stored = test.records(kind);
  EXPECT_EQ(stored.size(), 1u) << kind;
  return stored;
}

std::vector<Road> accountInDoubtRoads() {
  using T = const LostReplyRoadsTest&;
  auto passwordAlone = joined({openAccount, {"wait-for-gone Loading"}, profileEditWithANewPassword});
  std::erase(passwordAlone, "type #mLastNameTextField son");
  return {
      {"PasswordChangeLostToldInForce", Start::enrolled, {Fault::replyLost, "POST", "users/editPatient/1", 1},
       joined({passwordAlone, {"wait-for Profile Updated successfully 30", "snapshot-end", "alert OK"}}),
       {},
       [](T test) {
         toldNoLoss(test);
         EXPECT_EQ(callsMade(test, "POST", "users/editPatient/1"), 1u) << "the change once, never again";
         expectKeys(test, "users/editPatient/1", 1);
         EXPECT_EQ(test.count("SELECT COALESCE(SUM(count), 0) FROM growing_bounds WHERE what = 'wrongPassword'"), 0);
         EXPECT_NE(test.text("SELECT password_hash FROM users"), test.passwordHashAtStart);
         EXPECT_EQ(signInStatus(test, changedPassword), 200) << "the new password signs in";
         EXPECT_EQ(signInStatus(test, LostReplyRoadsTest::password), 401);
       }},
      {"WithdrawalLostToldReceived", Start::enrolled, {Fault::replyLost, "POST", "users/withdrawalAccount", 1},
       joined({openAccount,
               {"tap #deactivateBtn", "wait-for want to end my participation", "type #reasonTextView Moving abroad",
                "draw #signatureView", "tap #doneBtn", "scroll #scrollView bottom", "tap #submitBtn",
                "wait-for has been received 30", "snapshot-end", "alert OK", "wait-for #logInButton"}}),
       {},
       [](T test) {
         const auto withdrawals = storedOnce(test, "withdrawal", "users/withdrawalAccount");
         ASSERT_EQ(withdrawals.size(), 1u);
         EXPECT_EQ(withdrawals[0].value("reason", ""), "Moving abroad");
         EXPECT_EQ(test.count("SELECT withdrawn FROM users"), 1);
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Your withdrawal from the study has been received"));
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("LoginViewController"));
         EXPECT_EQ(test.phoneSession(), "") << "the ended session is gone from the phone";
       }},
      {"ScheduleLostToldSaved", Start::enrolled, {Fault::replyLost, "POST", "notifications/addNotificationSchedule", 1},
       {"tap #sideMenuBtn", "wait-for Settings", "tap Settings", "wait-for Choose when notifications may arrive",
        "tap Choose when notifications may arrive", "wait-for 08:00", "tap #customDaysBtn", "tap #fromTimeBtn",
        "tap #doneBtn", "tap #saveBtn", "wait-for Notification schedule saved 30", "snapshot-end", "alert OK"},
       {},
       [](T test) {
         const auto schedules = storedOnce(test, "notificationSchedule", "notifications/addNotificationSchedule");
         ASSERT_EQ(schedules.size(), 1u);
         EXPECT_EQ(schedules[0].value("type", ""), "CUSTOM");
       }},
      {"MedicineEndDateLostToldSaved", Start::enrolled,
       {Fault::replyLost, "POST", "medicationAnswers/updateMedicineEndDateQirStudy", 1},
       {"tap #sideMenuBtn", "wait-for Medications", "tap Medications", "wait-for Demo cream",
        "tap Demo cream, Prescription medication", "wait-for #editBtn", "tap #editBtn", "tap #selectEndDateBtn",
        "wait-for #doneBtn", "tap #doneBtn", "tap #saveBtn", "wait-for Medication end date updated successfully 30",
        "snapshot-told", "alert OK", "tap Archived", "wait-for Demo cream", "snapshot-end"},
       {},
       [](T test) {
         const auto medicines = storedOnce(test, "medicine", "medicationAnswers/updateMedicineEndDateQirStudy");
         ASSERT_EQ(medicines.size(), 1u);
         EXPECT_TRUE(medicines[0].contains("endDate")) << medicines[0].dump();
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Demo cream"));
       },
       prescribeDemoCream},
  };
}

INSTANTIATE_TEST_SUITE_P(AccountInDoubt, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(accountInDoubtRoads())),
                         roadName);

// From home to Settings, its switches as the phone stored them.
const std::vector<std::string> toSettings = {"tap #sideMenuBtn", "wait-for Settings", "tap Settings",
                                             "wait-for Invitation to Future Studies"};

// The switch `type` turned and the turn confirmed.
std::vector<std::string> turned(const std::string& type) { return {"tap #" + type, "wait-for [Yes]", "alert Yes"}; }

// Email notifications turned off, its reply lost and the switches read after it dropped too: told
// it may have been saved.
std::vector<std::string> emailTurnInDoubt() {
  return joined({toSettings, turned("emailNotifications"), okAlert});
}

// The switches the server holds are `emailOn` and `invitationOn`, the screen at the row's end
// shows them and the phone keeps them; the email turn, told in doubt at first, is told saved there by
// the read.
void settledAsStored(const LostReplyRoadsTest& test, bool emailOn, bool invitationOn) {
  const auto position = [](bool on) { return std::string(on ? "on" : "off"); };
  EXPECT_EQ(test.count("SELECT email_enabled FROM users"), emailOn ? 1 : 0);
  EXPECT_EQ(test.count("SELECT study_invite_enabled FROM users"), invitationOn ? 1 : 0);
  const std::string shown = test.shownAtEnd();
  EXPECT_THAT(shown, HasSubstr("#emailNotifications " + position(emailOn))) << shown;
  EXPECT_THAT(shown, HasSubstr("#invitationToStudies " + position(invitationOn)));
  EXPECT_THAT(shown, HasSubstr("Alert \"Settings updated successfully\"")) << "the turn in doubt never told settled";
  EXPECT_EQ(phoneValue(test, "emailEnabled").value_or("none"), emailOn ? "1" : "0");
  EXPECT_EQ(phoneValue(test, "studyInviteEnabled").value_or("none"), invitationOn ? "1" : "0");
  const std::string told = test.shownAtFault();
  EXPECT_THAT(told, HasSubstr("Alert \"Your setting 'Email Notifications' may have been saved\""));
  EXPECT_THAT(told, Not(HasSubstr("Please check network connection")));
}

// The email turn alone, sent once and settled as stored.
void emailTurnSettledOnce(const LostReplyRoadsTest& test) {
  settledAsStored(test, false, true);
  EXPECT_EQ(callsMade(test, "POST", "users/updateAccountSettings"), 1u) << "the turn once, never again";
  expectKeys(test, "users/updateAccountSettings", 1);
}

std::vector<Road> settingInDoubtRoads() {
  using T = const LostReplyRoadsTest&;
  const FailedCall turnLost{Fault::replyLost, "POST", "users/updateAccountSettings", 1};
  const FailedCall readDropped{Fault::dropped, "POST", "users/getAccountSettingData", 1};
  return {
      // Settings under My Account and back: the same screen reads the switches as it shows again.
      {"SettingInDoubtSettledOnReturnFromMyAccount", Start::enrolled, turnLost,
       joined({emailTurnInDoubt(), {"tap My Account", "wait-for #editBtn", "wait-for-gone Loading", "tap #backBtn",
                "snapshot-end"}}),
       {},
       emailTurnSettledOnce,
       nullptr, nullptr, {readDropped}},
      // Settings left for My Diary and opened again from the menu: a screen of its own, which must
      // still read the switch in doubt before it shows a position.
      {"SettingInDoubtSettledOnSettingsOpenedAgain", Start::enrolled, turnLost,
       joined({emailTurnInDoubt(),
               {"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for #addVoiceNoteBtn",
                "wait-for-gone Loading"},
               toSettings, {"snapshot-end"}}),
       {},
       emailTurnSettledOnce,
       nullptr, nullptr, {readDropped}},
      // The invitation turned off while the email turn is in doubt, told updated by its own reply;
      // Settings shown again reads the email turn against its own switch, not the invitation's.
      {"SettingInDoubtThenAnotherTurnedThenSettledOnReturn", Start::enrolled, turnLost,
       joined({emailTurnInDoubt(), turned("invitationToStudies"),
               {"wait-for Settings updated successfully 30", "alert OK", "tap My Account", "wait-for #editBtn",
                "wait-for-gone Loading", "tap #backBtn",
                "snapshot-end"}}),
       {},
       [](T test) {
         settledAsStored(test, false, false);
         EXPECT_EQ(test.output.find("'Invitation to Future Studies' may have been saved"), std::string::npos);
         EXPECT_EQ(callsMade(test, "POST", "users/updateAccountSettings"), 2u) << "each switch once";
         expectKeys(test, "users/updateAccountSettings", 2);
       },
       nullptr, nullptr, {readDropped}},
  };
}

INSTANTIATE_TEST_SUITE_P(SettingInDoubt, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(settingInDoubtRoads())),
                         roadName);

}  // namespace
}  // namespace e2e
