#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "platform/foundation/date.h"
#include "platform/foundation/device.h"
#include "platform/net/multipart_form_data.h"
#include "src/account/notification_schedule_rules.h"
#include "src/account/profile_edit_upload.h"
#include "src/account/profile_form_rules.h"
#include "src/account/profile_read_back.h"
#include "src/account/setting_types.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

TEST(ProfileFormRulesTest, TheAccountsNamesReplaceOnlyFieldsTheParticipantLeftAlone) {
  const AccountNames account{"Mary Ann", "Smith"};
  struct Case {
    const char* what;
    AccountNames shown;
    AccountNames typed;
    AccountNames expected;
  };
  const Case cases[] = {
      {"nothing shown yet", {"", ""}, {"", ""}, account},
      {"a name split from the header", {"Mary", "Ann Smith"}, {"Mary", "Ann Smith"}, account},
      {"a first name typed before the reply", {"", ""}, {"Molly", ""}, {"Molly", "Smith"}},
      {"both edited", {"Mary Ann", "Smith"}, {"Marianne", "Smyth"}, {"Marianne", "Smyth"}},
      {"a field emptied on purpose", {"Mary Ann", "Smith"}, {"Mary Ann", ""}, {"Mary Ann", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(namesAfterReading(c.shown, c.typed, account), c.expected) << c.what;
}

TEST(ProfileFormRulesTest, PasswordsNeedASymbolAndALowercaseDIsNone) {
  struct Case {
    const char* password;
    bool valid;
  };
  for (const Case& c :
       {Case{"Abcdefg1", false}, Case{"Abcefgh1", false}, Case{"Abcdef#1", true}, Case{"Abcdef$1", true},
        Case{"abcdef#1", false}, Case{"ABCDEF#1", false}, Case{"Abcdefg#", false}, Case{"Ab#1", false},
        Case{"Abcdef#1 ", false}, Case{"Abcdef~1", false}, Case{"Abcdefgh#12345", true}}) {
    EXPECT_EQ(isValidPassword(c.password), c.valid) << c.password;
  }
}

TEST(ProfileFormRulesTest, SaveChecksRunInOrder) {
  struct Case {
    ProfileFields fields;
    std::optional<std::string> problem;
  };
  const Case cases[] = {
      {{"", "", "", "", ""}, "First name is empty"},
      {{"Alex", "", "old", "", ""}, "Last name is empty"},
      {{" ", " ", "", "", ""}, std::nullopt},
      {{"Alex", "Lee", "", "", "Abcdef#1"}, "Old password can not be empty"},
      {{"Alex", "Lee", "old", "", ""}, "New Password and Re-enter Password can not be empty"},
      {{"Alex", "Lee", "old", "Abcdef#1", "Abcdef#2"}, "New Password and Re-enter Password do not match"},
      {{"Alex", "Lee", "old", "Abcdefg1", "Abcdefg1"}, "Password is not valid"},
      {{"Alex", "Lee", "x", "Abcdef#1", "Abcdef#1"}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(profileSaveProblem(c.fields), c.problem) << c.fields.firstName << "/" << c.fields.oldPassword;
  }
}

TEST(ProfileReadBackTest, AReadShowsAnEditStoredOnlyByWhatTheEditChanged) {
  const AccountNames before{"Sam", "Week"};
  const AccountNames renamed{"Sam", "Weekson"};
  struct Case {
    const char* what;
    SentProfileEdit sent;
    ReadProfile read;
    bool stored;
  };
  const Case cases[] = {
      {"the new names read back", {renamed, false, before, ""}, {renamed, ""}, true},
      {"the names as they were", {renamed, false, before, ""}, {before, ""}, false},
      {"someone else's names", {renamed, false, before, ""}, {{"Samuel", "Weekson"}, ""}, false},
      {"names unchanged, no password either", {before, false, before, "p1.jpg"}, {before, "p1.jpg"}, false},
      {"a password alone that signs in", {before, false, before, "", true}, {before, "", true}, true},
      {"a password alone that does not", {before, false, before, "", true}, {before, "", false}, false},
      {"new names whose password does not", {renamed, false, before, "", true}, {renamed, "", false}, false},
      {"a password that signs in beside another's names", {renamed, false, before, "", true},
       {{"Samuel", "Weekson"}, "", true}, false},
      {"a new photograph read back", {before, true, before, "p1.jpg"}, {before, "p2.jpg"}, true},
      {"the first photograph read back", {before, true, before, ""}, {before, "p1.jpg"}, true},
      {"the photograph as it was", {before, true, before, "p1.jpg"}, {before, "p1.jpg"}, false},
      {"no photograph at all", {before, true, before, ""}, {before, ""}, false},
      {"new names without the new photograph", {renamed, true, before, "p1.jpg"}, {renamed, "p1.jpg"}, false},
      {"both read back", {renamed, true, before, "p1.jpg"}, {renamed, "p2.jpg"}, true},
      {"another's photograph, names unsent", {before, false, before, "p1.jpg"}, {before, "p2.jpg"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(showsEditStored(c.sent, c.read), c.stored) << c.what;
}

// Once the first edit is found stored, the next Save sends only what corrects it: the photograph
// already stored goes no more (the server would keep a second copy), nor the new password already
// in force, and another new password is changed from the one in force.
TEST(ProfileReadBackTest, ACorrectionOfAStoredEditSendsOnlyWhatItChanges) {
  const platform::Data photo{0xFF, 0xD8, 1};
  const platform::Data other{0xFF, 0xD8, 2};
  const auto edit = [](std::optional<platform::Data> picture, std::optional<std::string> oldPassword,
                       std::string newPassword) {
    return ProfileEdit{"7", std::move(picture), "Sam", "Weekson", std::move(oldPassword), std::move(newPassword)};
  };
  struct Case {
    const char* what;
    ProfileEdit first;
    ProfileEdit now;
    ProfileEdit sent;
  };
  const Case cases[] = {
      {"the stored photograph", edit(photo, {}, ""), edit(photo, {}, ""), edit({}, {}, "")},
      {"another photograph", edit(photo, {}, ""), edit(other, {}, ""), edit(other, {}, "")},
      {"a first photograph", edit({}, {}, ""), edit(photo, {}, ""), edit(photo, {}, "")},
      {"the password in force", edit({}, "Old#1", "New#2"), edit({}, "Old#1", "New#2"), edit({}, {}, "")},
      {"another new password", edit({}, "Old#1", "New#2"), edit({}, "Old#1", "Next#3"), edit({}, "New#2", "Next#3")},
      {"a first new password", edit({}, {}, ""), edit({}, "Old#1", "New#2"), edit({}, "Old#1", "New#2")},
      {"both stored", edit(photo, "Old#1", "New#2"), edit(photo, "Old#1", "New#2"), edit({}, {}, "")},
  };
  for (const Case& c : cases) {
    const ProfileEdit sent = correctionOf(c.first, c.now);
    EXPECT_EQ(sent.photo, c.sent.photo) << c.what;
    EXPECT_EQ(sent.oldPassword, c.sent.oldPassword) << c.what;
    EXPECT_EQ(sent.newPassword, c.sent.newPassword) << c.what;
    EXPECT_EQ(sent.lastName, "Weekson") << c.what;
  }
}

TEST(ProfileEditUploadTest, TheBoundaryIsOneThatNoContentHolds) {
  std::deque<std::string> candidates = {"Alex", "photo-bytes", "free"};
  auto next = [&] {
    std::string candidate = candidates.front();
    candidates.pop_front();
    return candidate;
  };
  EXPECT_EQ(platform::MultipartFormData::boundaryAvoiding({"Alex Lee", "\xFF\xD8photo-bytes\xFF\xD9"}, next), "free");
}

TEST(SettingTypesTest, ConfirmationsNameThePreferenceAndTheChange) {
  EXPECT_EQ(settingTypeForTag(0), "emailNotifications");
  EXPECT_EQ(settingTypeForTag(1), "invitationToStudies");
  EXPECT_EQ(settingTypeForTag(2), "pushNotifications");
  EXPECT_EQ(settingTypeForTag(3), "");
  EXPECT_EQ(settingTypeForTag(-1), "");
  EXPECT_EQ(settingConfirmation("pushNotifications", true), "Are you sure you want to enable push notifications");
  EXPECT_EQ(settingConfirmation("invitationToStudies", false),
            "Are you sure you want to disable the invitation to studies");
  EXPECT_EQ(settingConfirmation("", true), std::nullopt);
}

// What the account holds of a switch sent, and what the switches show while it is unanswered.
TEST(SettingTypesTest, TheAccountHoldsASettingOnlyInThePositionSent) {
  SettingsModel stored;
  stored.emailEnabled = false;
  stored.studyInviteEnabled = true;
  struct Case {
    std::map<std::string, std::string> sent;
    bool held;
    // The switches shown with it: email, invitation, push.
    std::array<std::optional<bool>, 3> shown;
  };
  const Case cases[] = {
      {{{"Type", "emailNotifications"}, {"Value", "false"}}, true, {false, true, std::nullopt}},
      {{{"Type", "emailNotifications"}, {"Value", "true"}}, false, {true, true, std::nullopt}},
      {{{"Type", "invitationToStudies"}, {"Value", "true"}}, true, {false, true, std::nullopt}},
      {{{"Type", "pushNotifications"}, {"Value", "false"}}, false, {false, true, false}},  // the record lacks it
      {{{"Type", "somethingElse"}, {"Value", "true"}}, false, {false, true, std::nullopt}},
      {{{"Type", "emailNotifications"}}, false, {false, true, std::nullopt}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(holdsSetting(stored, c.sent), c.held) << c.sent.at("Type") << " " << c.sent.size();
    const SettingsModel shown = withSetting(stored, c.sent);
    EXPECT_EQ((std::array{shown.emailEnabled, shown.studyInviteEnabled, shown.pushEnabled}), c.shown)
        << c.sent.at("Type") << " " << c.sent.size();
  }
}

class SwitchTurnsTest : public testing_support::AppTest {
 protected:
  static SettingsModel switches(std::optional<bool> email, std::optional<bool> invitation, std::optional<bool> push) {
    SettingsModel model;
    model.emailEnabled = email;
    model.studyInviteEnabled = invitation;
    model.pushEnabled = push;
    return model;
  }
  // A turn of `type` whose call left; `replyLost` and no reply came.
  static void turned(const std::string& type, bool replyLost) {
    const auto key = SwitchTurns::keyOf(type);
    key->key();
    key->sending();
    if (replyLost) key->unanswered();
  }
  static std::map<std::string, std::string> sent(const std::string& type, const std::string& value) {
    return {{"Type", type}, {"Value", value}};
  }
};

// Each switch's key says whether a turn of it is in doubt, and the stored positions, flipped, say
// where it went: a read settles a turn only where it shows that position, never one still out,
// and the phone keeps a switch in doubt at its stored position whatever a reply or read shows.
TEST_F(SwitchTurnsTest, AReadSettlesATurnInDoubtOnlyAtThePositionItWent) {
  const SettingsModel stored = switches(true, false, std::nullopt);
  turned("emailNotifications", true);
  turned("invitationToStudies", false);
  auto turns = SwitchTurns::inDoubt(stored);
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[0].sent, sent("emailNotifications", "false"));
  EXPECT_FALSE(turns[0].out);
  EXPECT_EQ(turns[1].sent, sent("invitationToStudies", "true"));
  EXPECT_TRUE(turns[1].out);
  EXPECT_TRUE(SwitchTurns::awaitsARead(stored));

  // Another switch's reply shows both turns stored; the phone keeps both switches as they were.
  const SettingsModel both = switches(false, true, true);
  const SettingsModel kept = SwitchTurns::toStore(stored, both);
  EXPECT_EQ((std::array{kept.emailEnabled, kept.studyInviteEnabled, kept.pushEnabled}),
            (std::array<std::optional<bool>, 3>{true, false, true}));

  // A read that shows e-mail as it was settles nothing; turned back meanwhile with nothing sent
  // (its read failed), the turn in doubt is still the one that went, never the position turned to.
  EXPECT_TRUE(SwitchTurns::settleByRead(stored, switches(true, true, false)).empty());
  EXPECT_TRUE(SwitchTurns::keyOf("emailNotifications")->isInDoubt());
  EXPECT_EQ(SwitchTurns::inDoubt(stored).at(0).sent, sent("emailNotifications", "false"));

  // A read that shows e-mail off settles it; the invitation, still out, waits for its reply.
  const auto settled = SwitchTurns::settleByRead(stored, both);
  ASSERT_EQ(settled.size(), 1u);
  EXPECT_EQ(settled[0], sent("emailNotifications", "false"));
  EXPECT_FALSE(SwitchTurns::keyOf("emailNotifications")->isInDoubt());
  EXPECT_TRUE(SwitchTurns::keyOf("invitationToStudies")->isInDoubt());
  EXPECT_FALSE(SwitchTurns::awaitsARead(stored));
  EXPECT_EQ(SwitchTurns::toStore(stored, both).emailEnabled, false);
}

// A switch the phone stores no position of showed off, so its turn went on; a read that lacks the
// switch settles nothing.
TEST_F(SwitchTurnsTest, AnAbsentPositionReadsAsOff) {
  turned("pushNotifications", true);
  const SettingsModel stored = switches(true, true, std::nullopt);
  ASSERT_EQ(SwitchTurns::inDoubt(stored).size(), 1u);
  EXPECT_EQ(SwitchTurns::inDoubt(stored)[0].sent, sent("pushNotifications", "true"));
  EXPECT_TRUE(SwitchTurns::settleByRead(stored, switches(true, true, std::nullopt)).empty());
  EXPECT_EQ(SwitchTurns::settleByRead(stored, switches(true, true, true)).size(), 1u);
}

// A turn writes where it went as it leaves: a reply's position stored and the program ended before
// its key left the kept keys (the stored position is the turn's own now), the read that shows it
// settles it, where a flip of the stored position would leave a turn the back end never had.
TEST_F(SwitchTurnsTest, ATurnWhosePositionIsStoredAlreadyIsSettledByTheReadThatShowsIt) {
  SwitchTurns::leaving(sent("emailNotifications", "false"));
  turned("emailNotifications", true);
  const SettingsModel stored = switches(false, true, true);
  ASSERT_EQ(SwitchTurns::inDoubt(stored).size(), 1u);
  EXPECT_EQ(SwitchTurns::inDoubt(stored)[0].sent, sent("emailNotifications", "false"));
  EXPECT_EQ(SwitchTurns::settleByRead(stored, switches(false, true, true)).size(), 1u);
  EXPECT_FALSE(SwitchTurns::keyOf("emailNotifications")->isInDoubt());
}

class NotificationScheduleRulesTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "UTC"});
  }
  // 2026-03-10 14:00 UTC.
  const platform::Date now = platform::Date(1773151200);
};

TEST_F(NotificationScheduleRulesTest, AStoredWindowIsSentBackAsStoredAndBoundsTheEndPicker) {
  NotificationScheduleRules rules(now);
  rules.load = ScheduleLoad::loaded;
  NotificationTimeModel stored;
  stored.id = 12;
  stored.startTime = "08:30";
  stored.endTime = "late";
  stored.timezone = "Europe/Berlin";
  stored.type = "WEEKDAYS";
  rules.fill(stored, now);
  EXPECT_TRUE(rules.isCustomTime) << "any type but ALL_DAY is a custom window";
  EXPECT_EQ(rules.startText, "08:30");
  EXPECT_EQ(rules.fromTimeSelected, "2026-03-10T08:30:00") << "a stored time is today's, as a picked one";
  EXPECT_EQ(rules.toTimeSelected, "2026-03-10T14:00:00") << "a time that does not read goes back as now";
  EXPECT_EQ(rules.fromTime, platform::Date(1773131400)) << "the end picker starts at the loaded start, today";
  EXPECT_EQ(rules.prepareSave(), std::nullopt);
  const auto body = rules.body();
  EXPECT_EQ(body.at("id"), "12");
  EXPECT_EQ(body.at("type"), "CUSTOM");
  EXPECT_EQ(body.at("timezone"), "Europe/Berlin");
}

TEST_F(NotificationScheduleRulesTest, SaveIsRefusedInOrder) {
  NotificationScheduleRules rules(now);
  EXPECT_EQ(rules.prepareSave(), scheduleStillLoadingText);
  rules.load = ScheduleLoad::failedInTransport;
  EXPECT_EQ(rules.prepareSave(), scheduleNotLoadedText);
  rules.load = ScheduleLoad::loaded;
  rules.chooseCustomWindow();
  EXPECT_EQ(rules.prepareSave(), "Please select timezone first.");
  rules.timeZone = "UTC";
  EXPECT_EQ(rules.prepareSave(), "Please select start time for notifications.");
  rules.pickStart(now);
  EXPECT_EQ(rules.prepareSave(), "Please select end time for notifications.");
  rules.pickEnd(now.addingTimeInterval(3600));
  EXPECT_EQ(rules.prepareSave(), std::nullopt);
  EXPECT_EQ(rules.body().at("endDate"), "2026-03-10T15:00:00");
  rules.chooseAllDay();
  EXPECT_EQ(rules.prepareSave(), std::nullopt);
  EXPECT_EQ(rules.body().at("startDate"), "");
  EXPECT_EQ(rules.body().at("endDate"), "");
  EXPECT_EQ(rules.body().at("type"), "ALL_DAY");
}

}  // namespace
}  // namespace app
