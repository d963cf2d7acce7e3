/*
 * Drives the app delegate with simulated system events and checks what they leave behind: posted
 * notifications, stored values, log lines and fetch results. The fixture attaches the delegate to
 * the shared application, which is enough for device tokens, background fetches and remote pushes.
 * Opened or presented notifications and messaging tokens reach it only after didFinishLaunching,
 * where it becomes the delegate of those services, so their tests launch first. The services are
 * shared by the whole process, so setup puts back the state that the launch checks count on.
 */
#include "src/shell/app_delegate.h"

#include "platform/cloud/firebase_app.h"
#include "platform/cloud/firestore.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/application.h"
#include "platform/ui/packages/keyboard_manager.h"
#include "src/base/health_data_sync.h"
#include "src/base/session_store.h"
#include "tests/src/app/shell_test.h"

namespace app {
namespace {

using platform::UIApplication;
using platform::UIBackgroundFetchResult;
using platform::UNUserNotificationCenter;

class AppDelegateTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    platform::FirebaseApp::reset();
    platform::Firestore::reset();
    // Switched off first, so that finding it on after launch proves the launch did it.
    platform::KeyboardManager::shared().enable = false;
    UIApplication::shared().setDelegate(delegate);
    // No name and no sender are given, so the observer records whatever is posted; a test can then
    // show that nothing was. The callback's parameter hides the member of the same name, hence
    // `this->posted`.
    allPosts = platform::NotificationCenter::defaultCenter().addObserver(
        std::nullopt, nullptr,
        [this](const platform::Notification& posted) { this->posted.push_back({posted.name, posted.userInfo}); });
  }
  void TearDown() override {
    // Ends the observation while the fixture that the callback writes to still exists.
    allPosts = {};
    // A test's factory may hold a reference to a local vector that is gone by now, so it must not
    // outlast the test.
    setHealthDataSyncFactory(nullptr);
    ShellTest::TearDown();
  }
  bool open(const nlohmann::json& payload) {
    platform::UNNotificationResponse response;
    response.notification.content.userInfo = payload;
    return UNUserNotificationCenter::current().simulateOpen(response);
  }

  std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
  std::vector<std::pair<std::string, nlohmann::json>> posted;
  platform::NotificationCenter::Token allPosts;
};

TEST_F(AppDelegateTest, LaunchConfiguresTheServicesAndRegistersForPushEvenWhenRefused) {
  // Registration for remote notifications must not depend on the user's consent to alerts, so the
  // refusal is in place before launch.
  UNUserNotificationCenter::current().setAuthorizationAnswer({false, "denied"});
  ASSERT_TRUE(delegate->didFinishLaunching(UIApplication::shared()));
  settle();

  EXPECT_TRUE(platform::KeyboardManager::shared().enable);
  EXPECT_EQ(platform::FirebaseApp::configureCount(), 1);
  EXPECT_EQ(platform::Firestore::instancesMade(), 1);
  EXPECT_EQ(platform::Firestore::instancesAlive(), 0) << "the store instance is dropped at once";
  // Both services hold the delegate weakly, so the fixture's shared pointer is what keeps it
  // alive.
  EXPECT_EQ(platform::Messaging::messaging().delegate.lock(), delegate);
  EXPECT_EQ(UNUserNotificationCenter::current().delegate.lock(), delegate);
  ASSERT_EQ(UNUserNotificationCenter::current().authorizationRequests().size(), 1u);
  EXPECT_EQ(UNUserNotificationCenter::current().authorizationRequests()[0],
            platform::UNAuthorizationOptionAlert | platform::UNAuthorizationOptionBadge |
                platform::UNAuthorizationOptionSound);
  EXPECT_TRUE(UIApplication::shared().isRegisteredForRemoteNotifications());
  EXPECT_TRUE(delegate->sceneDelegate(UIApplication::shared()));
}

// An opened notification's payload and what should follow. An empty `posted` means nothing may be
// posted, and `userInfo` is then not looked at; a null `userInfo` expects a notification without
// values.
struct PushCase {
  const char* name;
  nlohmann::json payload;
  std::optional<std::string> posted;
  nlohmann::json userInfo;
  // Names the case in test listings instead of dumping its bytes.
  friend void PrintTo(const PushCase& row, std::ostream* out) { *out << '"' << row.name << '"'; }
};

class OpenedNotificationTest : public AppDelegateTest, public testing::WithParamInterface<PushCase> {};

TEST_P(OpenedNotificationTest, PostsTheNamedNotificationAndAlwaysCompletes) {
  ASSERT_TRUE(delegate->didFinishLaunching(UIApplication::shared()));
  // Checked ahead of the branch, so ignored payloads must complete as well.
  EXPECT_TRUE(open(GetParam().payload));
  if (!GetParam().posted) {
    EXPECT_TRUE(posted.empty());
    return;
  }
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].first, *GetParam().posted);
  EXPECT_EQ(posted[0].second, GetParam().userInfo);
}

// The payload's id is passed on under a name of the command's own: RISK_ALERT with id "42" posts
// alertDetailNavigation with alertId "42". Commands match by exact case, and a command or id that
// is missing or not text, such as the number 42, posts nothing.
INSTANTIATE_TEST_SUITE_P(
    Commands, OpenedNotificationTest,
    testing::Values(
        PushCase{"Notification", {{"command", "NOTIFICATION"}}, "NotificationScreen", nullptr},
        PushCase{"RiskAlert", {{"command", "RISK_ALERT"}, {"id", "42"}}, "alertDetailNavigation", {{"alertId", "42"}}},
        PushCase{"GeoFence", {{"command", "GEOFENCE_UPDATE"}, {"id", "7"}}, "UpdateGeoFence", {{"GeoFenceId", "7"}}},
        PushCase{"Flight",
                 {{"command", "FLIGHT_SEGMENT_UPDATE"}, {"id", "P1"}, {"source", "GDS"}},
                 "itineraryData",
                 {{"pnrId", "P1"}, {"source", "GDS"}}},
        PushCase{"Chat", {{"command", "chat"}}, "chat", nullptr},
        PushCase{"WrongCase", {{"command", "Chat"}}, std::nullopt, nullptr},
        PushCase{"Missing", {{"id", "1"}}, std::nullopt, nullptr},
        PushCase{"NotText", {{"command", 5}}, std::nullopt, nullptr},
        PushCase{"RiskAlertWithoutId", {{"command", "RISK_ALERT"}}, std::nullopt, nullptr},
        PushCase{"RiskAlertWithNumberId", {{"command", "RISK_ALERT"}, {"id", 42}}, std::nullopt, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, DeviceTokenIsLowerCaseHexPerByteAndHandedToMessagingUnprinted) {
  // The bytes cover the edges of two-digit formatting: 0x0f must keep its leading zero, and 0xff
  // must stay two digits.
  const platform::Data token{0x00, 0x0f, 0xab, 0x10, 0xff};
  EXPECT_EQ(formatDeviceToken(token), (std::vector<std::string>{"00", "0f", "ab", "10", "ff"}));

  UIApplication::shared().simulateRemoteNotificationRegistration(token);
  EXPECT_EQ(platform::Messaging::messaging().apnsToken, token);
  EXPECT_FALSE(loggedLineContaining("000fab10ff"));

  UIApplication::shared().simulateRemoteNotificationRegistrationFailure("no entitlement");
  EXPECT_TRUE(loggedLineContaining("Unable to register for remote notifications: no entitlement"));
}

TEST_F(AppDelegateTest, RegistrationTokenIsStoredUnprintedAndAskedForAgain) {
  ASSERT_TRUE(delegate->didFinishLaunching(UIApplication::shared()));
  platform::Messaging::messaging().setRegistrationToken("fcm-secret");
  EXPECT_EQ(platform::UserDefaults::standard().stringForKey(SessionKey::fcmToken), "fcm-secret");
  EXPECT_EQ(platform::Messaging::messaging().tokenRequests(), 1);
  EXPECT_FALSE(loggedLineContaining("fcm-secret"));

  // Losing the token must overwrite the stored one, so that the old token does not stay in use.
  platform::Messaging::messaging().setRegistrationToken(std::nullopt);
  EXPECT_EQ(platform::UserDefaults::standard().stringForKey(SessionKey::fcmToken), "");
}

// Writes to the test's vector because the factory hands out the sync object and the test keeps no
// hold on it.
class RecordingSync : public HealthDataSync {
 public:
  explicit RecordingSync(std::vector<bool>& calls) : calls_(calls) {}
  void syncHealthData(bool dailySync) override { calls_.push_back(dailySync); }

 private:
  std::vector<bool>& calls_;
};

TEST_F(AppDelegateTest, BackgroundFetchSyncsTheLastDayOnlyWhenHealthSyncIsAllowed) {
  std::vector<bool> calls;
  setHealthDataSyncFactory([&calls] { return std::make_shared<RecordingSync>(calls); });

  // Nothing has been set here yet: a missing permission must count the same as the refusal below.
  EXPECT_EQ(UIApplication::shared().simulateBackgroundFetch(), UIBackgroundFetchResult::noData);
  platform::UserDefaults::standard().set(false, SessionKey::appleHealth);
  EXPECT_EQ(UIApplication::shared().simulateBackgroundFetch(), UIBackgroundFetchResult::noData);
  EXPECT_TRUE(calls.empty());

  platform::UserDefaults::standard().set(true, SessionKey::appleHealth);
  EXPECT_EQ(UIApplication::shared().simulateBackgroundFetch(), UIBackgroundFetchResult::newData);
  // Exactly one sync, with dailySync true.
  EXPECT_EQ(calls, std::vector<bool>{true});

  // The permission is still on, so only the missing factory can account for the result.
  setHealthDataSyncFactory(nullptr);
  EXPECT_EQ(UIApplication::shared().simulateBackgroundFetch(), UIBackgroundFetchResult::noData)
      << "without a health subsystem the fetch still completes";
}

TEST_F(AppDelegateTest, BackgroundPushAndForegroundPresentation) {
  // A push with an alert reports new data, while one carrying just a command reports none.
  EXPECT_EQ(UIApplication::shared().simulateRemoteNotification({{"aps", {{"alert", "Hi"}}}}),
            UIBackgroundFetchResult::newData);
  EXPECT_EQ(UIApplication::shared().simulateRemoteNotification({{"command", "chat"}}),
            UIBackgroundFetchResult::noData);

  ASSERT_TRUE(delegate->didFinishLaunching(UIApplication::shared()));
  EXPECT_EQ(UNUserNotificationCenter::current().simulatePresent({}),
            platform::UNNotificationPresentationOptionBadge | platform::UNNotificationPresentationOptionSound |
                platform::UNNotificationPresentationOptionAlert);
}

}  // namespace
}  // namespace app
