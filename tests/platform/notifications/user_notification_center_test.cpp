/*
 * Drives the notification center through scripted answers and simulated deliveries, and checks
 * what reaches the completion handlers and the delegate. The tests share one center, reached
 * through current(), so the fixture resets it on both sides of each test. Permission answers
 * arrive through the main run loop, while the simulate calls return their outcome directly.
 */
#include "platform/notifications/user_notification_center.h"

#include <gtest/gtest.h>

#include "platform/foundation/run_loop.h"
#include "tests/support/app_test.h"

namespace platform {
namespace {

class UserNotificationCenterTest : public testing_support::AppTest {
 protected:
  // The base fixture is set up first and torn down last, so both resets run while it is in place.
  void SetUp() override {
    AppTest::SetUp();
    center().reset();
  }
  void TearDown() override {
    center().reset();
    AppTest::TearDown();
  }
  static UNUserNotificationCenter& center() { return UNUserNotificationCenter::current(); }
};

// Delegate that keeps the userInfo of the last notification it was given on each path, for the
// test to read afterwards.
class Recorder : public UNUserNotificationCenterDelegate {
 public:
  void willPresent(UNUserNotificationCenter&, const UNNotification& notification,
                   std::function<void(std::uint32_t)> completion) override {
    presented = notification.content.userInfo;
    completion(UNNotificationPresentationOptionBadge | UNNotificationPresentationOptionAlert);
  }
  void didReceive(UNUserNotificationCenter&, const UNNotificationResponse& response,
                  std::function<void()> completion) override {
    opened = response.notification.content.userInfo;
    if (completes) completion();
  }
  nlohmann::json presented, opened;
  // When false, didReceive still records but withholds its completion, which simulateOpen reports
  // as false.
  bool completes = true;
};

TEST_F(UserNotificationCenterTest, PermissionIsRecordedAndAnsweredOnALaterTurnWithTheScriptedAnswer) {
  center().setAuthorizationAnswer({false, "Notifications are not allowed for this application"});
  // Both start empty, so that a handler that has not run can be told from one that ran and
  // answered false.
  std::optional<bool> granted;
  std::optional<std::string> error;
  center().requestAuthorization(UNAuthorizationOptionAlert | UNAuthorizationOptionSound,
                                [&](bool ok, std::optional<std::string> why) {
                                  granted = ok;
                                  error = why;
                                });
  // The request must not answer from inside the call; the handler waits for the loop to turn.
  EXPECT_FALSE(granted);
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(granted, false);
  EXPECT_EQ(error, "Notifications are not allowed for this application");
  EXPECT_FALSE(center().isAuthorized());
  // A refusal does not keep the request from being recorded, with its options as one combined
  // mask.
  ASSERT_EQ(center().authorizationRequests().size(), 1u);
  EXPECT_EQ(center().authorizationRequests()[0], UNAuthorizationOptionAlert | UNAuthorizationOptionSound);
}

TEST_F(UserNotificationCenterTest, DeliveryAsksTheDelegateAndAnswersWhatItChose) {
  UNNotification notification;
  notification.content.userInfo = {{"command", "chat"}};
  EXPECT_EQ(center().simulatePresent(notification), std::nullopt) << "no delegate, nothing shown";

  auto recorder = std::make_shared<Recorder>();
  center().delegate = recorder;
  EXPECT_EQ(center().simulatePresent(notification),
            UNNotificationPresentationOptionBadge | UNNotificationPresentationOptionAlert);
  EXPECT_EQ(recorder->presented["command"], "chat");

  UNNotificationResponse response{notification};
  EXPECT_TRUE(center().simulateOpen(response));
  EXPECT_EQ(recorder->opened["command"], "chat");
  recorder->completes = false;
  EXPECT_FALSE(center().simulateOpen(response));
}

}  // namespace
}  // namespace platform
