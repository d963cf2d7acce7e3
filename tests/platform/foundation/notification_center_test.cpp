#include "platform/foundation/notification_center.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/app_test.h"

namespace {

using platform::Notification;
using platform::NotificationCenter;

class NotificationCenterTest : public testing_support::AppTest {
 protected:
  NotificationCenter center;
  std::vector<std::string> heard;

  NotificationCenter::Block record(const std::string& who) {
    return [this, who](const Notification& notification) { heard.push_back(who + ":" + notification.name); };
  }
};

TEST_F(NotificationCenterTest, DeliversByNameAndSenderInRegistrationOrder) {
  auto sender = std::make_shared<int>(1);
  auto otherSender = std::make_shared<int>(2);
  auto anySender = center.addObserver("keyboardWillShow", nullptr, record("any sender"));
  auto everyName = center.addObserver(std::nullopt, nullptr, record("every name"));
  auto thisSender = center.addObserver("keyboardWillShow", sender.get(), record("this sender"));
  auto hide = center.addObserver("keyboardWillHide", nullptr, record("hide"));

  center.post("keyboardWillShow", otherSender);
  EXPECT_EQ(heard, (std::vector<std::string>{"any sender:keyboardWillShow", "every name:keyboardWillShow"}));
  heard.clear();
  center.post("keyboardWillShow", sender);
  EXPECT_EQ(heard, (std::vector<std::string>{"any sender:keyboardWillShow", "every name:keyboardWillShow",
                                             "this sender:keyboardWillShow"}));
  heard.clear();
  center.post("nobody");
  EXPECT_EQ(heard, (std::vector<std::string>{"every name:nobody"}));
}

TEST_F(NotificationCenterTest, CarriesObjectAndUserInfo) {
  auto sender = std::make_shared<std::string>("ruler");
  Notification received;
  auto observer =
      center.addObserver("changed", nullptr, [&](const Notification& notification) { received = notification; });
  center.post("changed", sender, {{"endFrame", {0, 500, 390, 344}}});
  EXPECT_EQ(received.object, sender);
  EXPECT_EQ(received.userInfo["endFrame"][1], 500);
}

TEST_F(NotificationCenterTest, AnObserverEndsWithItsToken) {
  auto kept = center.addObserver("ping", nullptr, record("kept"));
  {
    auto destroyed = center.addObserver("ping", nullptr, record("destroyed"));
  }
  auto replaced = center.addObserver("ping", nullptr, record("replaced"));
  replaced = center.addObserver("pong", nullptr, record("replacement"));
  auto moved = center.addObserver("ping", nullptr, record("moved"));
  NotificationCenter::Token movedTo = std::move(moved);

  center.post("ping");
  center.post("pong");
  EXPECT_EQ(heard, (std::vector<std::string>{"kept:ping", "moved:ping", "replacement:pong"}));

  heard.clear();
  kept = {};
  movedTo = {};
  replaced = {};
  center.post("ping");
  center.post("pong");
  EXPECT_TRUE(heard.empty());
}

TEST_F(NotificationCenterTest, ATokenMayOutliveItsCentre) {
  NotificationCenter::Token token;
  {
    NotificationCenter local;
    token = local.addObserver("ping", nullptr, record("local"));
  }
  token = {};
  EXPECT_TRUE(heard.empty());
}

TEST_F(NotificationCenterTest, RemovalDuringDeliveryIsSafe) {
  NotificationCenter::Token self;
  NotificationCenter::Token later;
  NotificationCenter::Token added;
  self = center.addObserver("ping", nullptr, [&](const Notification&) {
    heard.push_back("self");
    self = {};
    later = {};
    added = center.addObserver("ping", nullptr, record("added during delivery"));
  });
  later = center.addObserver("ping", nullptr, record("removed before its turn"));
  center.post("ping");
  EXPECT_EQ(heard, (std::vector<std::string>{"self"}));
  heard.clear();
  center.post("ping");
  EXPECT_EQ(heard, (std::vector<std::string>{"added during delivery:ping"}));
}

TEST_F(NotificationCenterTest, DeliversOnThePostingThread) {
  std::thread::id deliveredOn;
  auto observer =
      center.addObserver("work", nullptr, [&](const Notification&) { deliveredOn = std::this_thread::get_id(); });
  std::thread::id poster;
  std::thread thread([&] {
    poster = std::this_thread::get_id();
    center.post("work");
  });
  thread.join();
  EXPECT_EQ(deliveredOn, poster);
  EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}

}  // namespace
