#include "src/account/settings_view_controller.h"

#include <gmock/gmock.h>

#include "platform/foundation/user_defaults.h"
#include "platform/ui/controls/switch.h"
#include "src/app/set_passcode_view_controller.h"
#include "tests/src/account/account_screen_test.h"
#include "tests/src/app/participant_traces.h"

namespace app {
namespace {

using platform::UserDefaults;
using testing_support::ScriptedReply;

constexpr const char* updatePath = "/api/users/updateAccountSettings";

class SettingsTest : public AccountScreenTest {
 protected:
  void SetUp() override {
    AccountScreenTest::SetUp();
    isFromSideMenu = true;
    UserDefaults::standard().set(true, SessionKey::emailEnabled);
    UserDefaults::standard().set(false, SessionKey::studyInviteEnabled);
  }
  std::shared_ptr<SettingsViewController> openSettings() {
    return pushScreen<SettingsViewController>("Settings", "SettingsViewController");
  }
  std::shared_ptr<platform::UISwitch> switchOf(SettingsViewController& screen, int row) {
    auto cell = std::dynamic_pointer_cast<SettingsTableViewCell>(screen.settingsTableView->cellForRow({0, row}));
    return cell ? cell->settingSwitchBtn : nullptr;
  }
  void toggle(SettingsViewController& screen, int row) {
    switchOf(screen, row)->simulateToggle();
    settle();
  }
  // Turns the switch of `row` and confirms; the title of the alert that tells the outcome, dismissed.
  std::string turnAndConfirm(SettingsViewController& screen, int row) {
    toggle(screen, row);
    tapAlertButton("Yes");
    awaitReply(screen);
    const std::string title = alertTitle();
    dismissAlert();
    return title;
  }
  // The screen covered by a full-screen one and uncovered again, as the lock does.
  void coverAndUncover() {
    auto cover = std::make_shared<SceneDouble>("SetPasscodeViewController");
    cover->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
    navigation->present(cover, false);
    settle();
    cover->dismiss(false);
    settle();
  }
};

TEST_F(SettingsTest, NoPutsTheSwitchBackAndSendsNothing) {
  auto screen = openSettings();
  ASSERT_TRUE(switchOf(*screen, 0)->isOn());
  toggle(*screen, 0);
  EXPECT_EQ(alertTitle(), "Alert");
  EXPECT_EQ(alertMessage(), "Are you sure you want to disable email notifications");
  tapAlertButton("No");
  EXPECT_TRUE(switchOf(*screen, 0)->isOn());
  EXPECT_TRUE(backEnd.requests().empty());
  EXPECT_TRUE(UserDefaults::standard().boolForKey(SessionKey::emailEnabled));
}

TEST_F(SettingsTest, TheReplyNotTheTapDecidesTheSwitches) {
  backEnd.reply(
      "POST", "users/updateAccountSettings",
      ScriptedReply(200,
                    R"({"data":{"emailEnabled":true,"studyInviteEnabled":false,"pushEnabled":true,"authToken":"token-9",
                                               "studyWeek":null,"roles":[]}})"));
  auto screen = openSettings();
  toggle(*screen, 1);
  EXPECT_EQ(alertMessage(), "Are you sure you want to enable the invitation to studies");
  tapAlertButton("Yes");
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Settings updated successfully");
  dismissAlert();
  const auto sent = requestsTo(updatePath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].query.find("Type")->second, "invitationToStudies");
  EXPECT_EQ(sent[0].query.find("Value")->second, "true");
  EXPECT_FALSE(switchOf(*screen, 1)->isOn());
  EXPECT_TRUE(switchOf(*screen, 2)->isOn());
  EXPECT_TRUE(UserDefaults::standard().boolForKey(SessionKey::pushEnabled));
  EXPECT_FALSE(UserDefaults::standard().boolForKey(SessionKey::studyInviteEnabled));
  EXPECT_FALSE(loggedAny("token-9")) << "the settings record carries the token and is never printed";

  EXPECT_EQ(screen->settingsTableView->rectForRow({0, 2}).height(), 115) << "the push row shows its second line";
  ASSERT_TRUE(driver.tap("Choose when notifications may arrive"));
  settle();
  EXPECT_EQ(topScreen(), "NotificationSettingViewController");
}

// A refusal is told in the back end's words, whatever words it holds; a reply that cannot be read
// may come with the switch stored, so it is told by the switches read after it: here that read
// fails too, and the switch may have been saved.
TEST_F(SettingsTest, FailuresAreShownInTheScreensOwnWords) {
  struct Case {
    ScriptedReply reply;
    const char* title;
  };
  const Case cases[] = {
      {ScriptedReply(200, R"({"error":{"code":500,"message":"No INTERNET here"}})"), "No INTERNET here"},
      {ScriptedReply(400, R"({"error":{"code":400,"message":"Unknown setting"}})"), "Unknown setting"},
      {ScriptedReply(200, "<html>").typed("text/html"), "Your setting 'Email Notifications' may have been saved"},
      {ScriptedReply(200, R"({"other":1})"), "Your setting 'Email Notifications' may have been saved"},
  };
  auto screen = openSettings();
  for (const Case& c : cases) {
    backEnd.reply("POST", "users/updateAccountSettings", c.reply);
    toggle(*screen, 0);
    tapAlertButton("Yes");
    awaitReply(*screen);
    EXPECT_EQ(alertTitle(), c.title);
    EXPECT_EQ(alertButton(), "OK");
    dismissAlert();
  }
  EXPECT_TRUE(UserDefaults::standard().boolForKey(SessionKey::emailEnabled)) << "a failure stores nothing";
}

// A switch whose reply never came may or may not be stored: the screen reads the switches before
// it tells anything, and shows what the back end holds. Read as not stored, it may still be, so it
// stays in doubt: turned again, the same switch reads first and goes under the same key, so the
// back end keeps the position chosen last; another switch is a thing of its own.
TEST_F(SettingsTest, AfterALostReplyTheSwitchesAreReadAgainAndTheSameSwitchKeepsItsKey) {
  backEnd.reply("POST", "users/updateAccountSettings", ScriptedReply().closedWithoutReply());
  backEnd.reply("POST", "users/getAccountSettingData",
                ScriptedReply(200, R"({"data":{"emailEnabled":true,"studyInviteEnabled":false,"pushEnabled":false}})"));
  auto screen = openSettings();
  ASSERT_TRUE(switchOf(*screen, 0)->isOn());
  toggle(*screen, 0);
  tapAlertButton("Yes");
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return !requestsTo("/api/users/getAccountSettingData").empty(); }));
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Your setting 'Email Notifications' was not saved.");
  dismissAlert();
  EXPECT_TRUE(switchOf(*screen, 0)->isOn()) << "the back end holds the switch on";

  backEnd.reply("POST", "users/updateAccountSettings",
                ScriptedReply(200, R"({"data":{"emailEnabled":false,"studyInviteEnabled":true,"pushEnabled":false}})"));
  toggle(*screen, 0);
  tapAlertButton("Yes");
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Settings updated successfully");
  dismissAlert();
  EXPECT_EQ(requestsTo("/api/users/getAccountSettingData").size(), 2u) << "read before it went again";
  toggle(*screen, 1);
  tapAlertButton("Yes");
  awaitReply(*screen);
  dismissAlert();
  const auto sent = requestsTo(updatePath);
  ASSERT_EQ(sent.size(), 3u);
  const auto key = [&](std::size_t i) { return sent[i].headers.value("Idempotency-Key").value_or(""); };
  EXPECT_FALSE(key(0).empty());
  EXPECT_EQ(key(1), key(0)) << "the same switch, turned again";
  EXPECT_NE(key(2), key(0)) << "another switch";
}

// Two switches turned one after the other, the first one's reply lost after the second's came:
// the read after it is held against the first turn, not against the switch sent since.
TEST_F(SettingsTest, ALostTurnIsReadAgainstItsOwnSwitchWhateverWasTurnedSince) {
  const auto bothOn = ScriptedReply(200, R"({"data":{"emailEnabled":true,"studyInviteEnabled":true}})");
  backEnd.replyInTurn("POST", "users/updateAccountSettings",
                      {ScriptedReply().closedWithoutReply().heldUntilReleased(), bothOn});
  backEnd.reply("POST", "users/getAccountSettingData", bothOn);
  auto screen = openSettings();
  toggle(*screen, 0);
  tapAlertButton("Yes");
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return !requestsTo(updatePath).empty(); }));
  toggle(*screen, 1);
  tapAlertButton("Yes");
  EXPECT_EQ(alertTitle(), "Settings updated successfully");
  dismissAlert();
  backEnd.server.releaseHeldReplies();
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Your setting 'Email Notifications' was not saved.");
  dismissAlert();
  EXPECT_TRUE(switchOf(*screen, 0)->isOn()) << "the back end holds e-mail on";
  EXPECT_TRUE(switchOf(*screen, 1)->isOn());
}

// The update without a reply is told once the switches read again show whether the back end holds
// it: as stored, or as may have been saved where the read shows it not stored or fails too. One
// alert, never a "lost" one over a switch shown stored. With no word from the back end at all, the
// switch keeps the position given, until a read tells otherwise. Each case turns a switch of its
// own, each a thing of its own.
TEST_F(SettingsTest, ASwitchWithoutAReplyIsToldAsTheSwitchesReadAgainShowIt) {
  struct Case {
    const char* what;
    int row;
    ScriptedReply read;
    const char* title;
    bool shownOn;
  };
  const Case cases[] = {
      {"stored", 0, ScriptedReply(200, R"({"data":{"emailEnabled":false,"studyInviteEnabled":false}})"),
       "Settings updated successfully", false},
      {"not stored", 1, ScriptedReply(200, R"({"data":{"emailEnabled":false,"studyInviteEnabled":false}})"),
       "Your setting 'Invitation to Future Studies' was not saved.", false},
      {"the read failing too", 2, ScriptedReply().closedWithoutReply(),
       "Your setting 'Push Notifications' may have been saved", true},
  };
  for (const Case& c : cases) {
    backEnd.reply("POST", "users/updateAccountSettings", ScriptedReply().closedWithoutReply());
    backEnd.reply("POST", "users/getAccountSettingData", c.read);
    auto screen = openSettings();
    const auto readsBefore = requestsTo("/api/users/getAccountSettingData").size();
    toggle(*screen, c.row);
    tapAlertButton("Yes");
    EXPECT_TRUE(testing_support::waitOnMainLoop(
        [&] { return requestsTo("/api/users/getAccountSettingData").size() > readsBefore; }))
        << c.what;
    awaitReply(*screen);
    EXPECT_EQ(alertTitle(), c.title) << c.what;
    EXPECT_EQ(alertButton(), "OK") << c.what;
    dismissAlert();
    EXPECT_EQ(alertTitle(testing_support::quietMoment), "(no alert)") << c.what;
    EXPECT_EQ(switchOf(*screen, c.row)->isOn(), c.shownOn) << c.what;
    navigation->popToRootViewController(false);
    settle();
  }
}

// A switch in doubt turned back while the switches cannot be read: nothing goes, and the switch
// shows the position that went, never the one turned back to, which was not sent. On a screen
// opened afresh, which knows no position that went, it shows the stored one. Either way the alert
// names the switch.
TEST_F(SettingsTest, ASwitchTurnedBackWhileInDoubtShowsNoPositionThatWasNotSent) {
  backEnd.reply("POST", "users/updateAccountSettings", ScriptedReply().closedWithoutReply());
  backEnd.reply("POST", "users/getAccountSettingData", ScriptedReply().closedWithoutReply());
  const std::string inDoubt = "Your setting 'Email Notifications' may have been saved";
  auto screen = openSettings();
  EXPECT_EQ(turnAndConfirm(*screen, 0), inDoubt);
  ASSERT_FALSE(switchOf(*screen, 0)->isOn());
  EXPECT_EQ(turnAndConfirm(*screen, 0), inDoubt);
  EXPECT_FALSE(switchOf(*screen, 0)->isOn()) << "on was never sent";

  navigation->popToRootViewController(false);
  settle();
  screen = openSettings();
  ASSERT_TRUE(switchOf(*screen, 0)->isOn()) << "as stored";
  EXPECT_EQ(turnAndConfirm(*screen, 0), inDoubt);
  EXPECT_TRUE(switchOf(*screen, 0)->isOn()) << "the position that went is not known here";
  EXPECT_EQ(requestsTo(updatePath).size(), 1u);
}

// A turn whose reply was lost and whose read failed too is read again when the screen shows again
// (the lock lifted). Shown stored there, it is settled as its reply would have settled it: told
// saved, and the next turn of that switch is a new thing, sent under a new key without a read.
TEST_F(SettingsTest, ATurnLeftInDoubtIsSettledByTheReadOnTheNextAppearance) {
  constexpr const char* readPath = "/api/users/getAccountSettingData";
  backEnd.reply("POST", "users/updateAccountSettings", ScriptedReply().closedWithoutReply());
  backEnd.reply("POST", "users/getAccountSettingData", ScriptedReply().closedWithoutReply());
  auto screen = openSettings();
  EXPECT_EQ(turnAndConfirm(*screen, 0), "Your setting 'Email Notifications' may have been saved");

  backEnd.reply("POST", "users/getAccountSettingData",
                ScriptedReply(200, R"({"data":{"emailEnabled":false,"studyInviteEnabled":false}})"));
  coverAndUncover();
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Settings updated successfully");
  dismissAlert();
  EXPECT_TRUE(screen->unsentThings().empty());
  EXPECT_FALSE(switchOf(*screen, 0)->isOn());

  const auto reads = requestsTo(readPath).size();
  backEnd.reply("POST", "users/updateAccountSettings",
                ScriptedReply(200, R"({"data":{"emailEnabled":true,"studyInviteEnabled":false}})"));
  EXPECT_EQ(turnAndConfirm(*screen, 0), "Settings updated successfully");
  EXPECT_EQ(requestsTo(readPath).size(), reads) << "nothing in doubt, nothing read first";
  const auto sent = requestsTo(updatePath);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[1].headers.value("Idempotency-Key"), sent[0].headers.value("Idempotency-Key"));
}

// The screen covered and uncovered (the lock) while an update is out: the switch keeps the position
// given, not the one stored before it, until the reply tells what the back end holds.
TEST_F(SettingsTest, ASwitchKeepsThePositionGivenAcrossACoverUntilTheReply) {
  backEnd.reply("POST", "users/updateAccountSettings",
                ScriptedReply(200, R"({"data":{"emailEnabled":false,"studyInviteEnabled":false}})").delayedBy(0.5));
  auto screen = openSettings();
  toggle(*screen, 0);
  tapAlertButton("Yes");
  coverAndUncover();
  EXPECT_FALSE(switchOf(*screen, 0)->isOn()) << "uncovered before the reply";
  EXPECT_TRUE(UserDefaults::standard().boolForKey(SessionKey::emailEnabled)) << "nothing stored before the reply";
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Settings updated successfully");
  EXPECT_FALSE(switchOf(*screen, 0)->isOn());
  EXPECT_FALSE(UserDefaults::standard().boolForKey(SessionKey::emailEnabled));
}

// A refusal stored nothing: the switch shows the stored position again, and nothing is read.
TEST_F(SettingsTest, ARefusedSwitchGoesBackWithoutAskingAgain) {
  backEnd.reply("POST", "users/updateAccountSettings",
                ScriptedReply(400, R"({"error":{"code":400,"message":"Unknown setting"}})"));
  auto screen = openSettings();
  toggle(*screen, 0);
  tapAlertButton("Yes");
  awaitReply(*screen);
  dismissAlert();
  EXPECT_TRUE(switchOf(*screen, 0)->isOn());
  EXPECT_TRUE(requestsTo("/api/users/getAccountSettingData").empty());
}

// Refused as too late, the switch changed nothing and something else did since: the switches are
// read again, and the next turn of the same switch is a new act under a new key.
TEST_F(SettingsTest, ASwitchRefusedAsTooLateReadsTheSwitchesAndTakesANewKey) {
  backEnd.reply("POST", "users/updateAccountSettings",
                ScriptedReply(409, R"({"error":{"code":409,"message":"Changed since. Please check it."}})"));
  backEnd.reply("POST", "users/getAccountSettingData",
                ScriptedReply(200, R"({"data":{"emailEnabled":true,"studyInviteEnabled":false,"pushEnabled":false}})"));
  auto screen = openSettings();
  toggle(*screen, 0);
  tapAlertButton("Yes");
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return !requestsTo("/api/users/getAccountSettingData").empty(); }));
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Changed since. Please check it.");
  dismissAlert();
  toggle(*screen, 0);
  tapAlertButton("Yes");
  awaitReply(*screen);
  dismissAlert();
  const auto sent = requestsTo(updatePath);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[1].headers.value("Idempotency-Key"), sent[0].headers.value("Idempotency-Key"));
}

TEST_F(SettingsTest, ADeactivatedAccountEndsTheSession) {
  backEnd.reply("POST", "users/updateAccountSettings",
                ScriptedReply(200, R"({"data":{"emailEnabled":false,"userStatus":"DEACTIVE"}})"));
  auto screen = openSettings();
  toggle(*screen, 0);
  tapAlertButton("Yes");
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return !requestsTo(updatePath).empty(); }));
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return window->rootViewController() != navigation; }));
  settle();
  expectSignInAtRoot();
  EXPECT_EQ(driver.currentAlert(), nullptr) << "no success alert";
  EXPECT_FALSE(UserDefaults::standard().object(SessionKey::userId));
  EXPECT_EQ(SessionStore::storedAccessToken(), std::nullopt);
}

TEST_F(SettingsTest, ADeactivationLeavesNoneOfTheParticipantsPicturesOrRecordings) {
  backEnd.reply("POST", "users/updateAccountSettings",
                ScriptedReply(200, R"({"data":{"emailEnabled":false,"userStatus":"DEACTIVE"}})"));
  const ParticipantTraces traces(backEnd.server);
  auto screen = openSettings();
  toggle(*screen, 0);
  tapAlertButton("Yes");
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return window->rootViewController() != navigation; }));
  settle();
  expectSignInAtRoot();
  traces.expectNoneLeft();
}

TEST_F(SettingsTest, RowsOpenTheirScreens) {
  auto screen = openSettings();
  EXPECT_EQ(screen->usernameLbl->text(), "Alex Morgan Lee");
  tap("Push Notifications");
  EXPECT_EQ(topScreen(), "SettingsViewController") << "with push notifications off the row leads nowhere";
  tap("Email Notifications");
  EXPECT_EQ(topScreen(), "SettingsViewController");
  tap("My Account");
  EXPECT_EQ(topScreen(), "MyAccountViewController");
  navigation->popViewController(false);
  settle();
  tap("Support");
  EXPECT_EQ(topScreen(), "SupportViewController");
  navigation->popViewController(false);
  settle();
  tap("Change Passcode");
  auto passcode = std::dynamic_pointer_cast<SetPasscodeViewController>(navigation->topViewController());
  ASSERT_TRUE(passcode);
  EXPECT_EQ(passcode->isFromSettings, true);
  EXPECT_EQ(navigation->viewControllers().size(), 3u) << "the settings stay beneath what they open";
  navigation->popViewController(false);
  settle();
  registerDouble("Settings", "ProfileQuestViewController");
  tap("Screening Answers");
  EXPECT_EQ(topScreen(), "ProfileQuestViewController");
}

}  // namespace
}  // namespace app
