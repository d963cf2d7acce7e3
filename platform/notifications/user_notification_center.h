#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/date.h"

namespace platform {

enum UNAuthorizationOptions : std::uint32_t {
  UNAuthorizationOptionBadge = 1 << 0,
  UNAuthorizationOptionSound = 1 << 1,
  UNAuthorizationOptionAlert = 1 << 2,
};

enum UNNotificationPresentationOptions : std::uint32_t {
  UNNotificationPresentationOptionBadge = 1 << 0,
  UNNotificationPresentationOptionSound = 1 << 1,
  UNNotificationPresentationOptionAlert = 1 << 2,
};

struct UNNotificationContent {
  std::string title;
  std::string body;
  // The push payload.
  nlohmann::json userInfo = nlohmann::json::object();
};

struct UNNotification {
  std::string identifier;
  Date date;
  UNNotificationContent content;
};

struct UNNotificationResponse {
  UNNotification notification;
  std::string actionIdentifier = "com.apple.UNNotificationDefaultActionIdentifier";
};

class UNUserNotificationCenter;

class UNUserNotificationCenterDelegate {
 public:
  virtual ~UNUserNotificationCenterDelegate() = default;
  // A notification arriving while the app is in front; without an answer it is not shown.
  virtual void willPresent(UNUserNotificationCenter& /*center*/, const UNNotification& /*notification*/,
                           std::function<void(std::uint32_t)> completion) {
    completion(0);
  }
  // The user opened a notification.
  virtual void didReceive(UNUserNotificationCenter& /*center*/, const UNNotificationResponse& /*response*/,
                          std::function<void()> completion) {
    completion();
  }
};

// The notification centre: permission requests are recorded and answered, on a later turn of the
// main loop, with the answer a test scripts (granted by default); delivery is driven by tests and
// the hosts through the `simulate...` calls, which ask the delegate as the system does.
class UNUserNotificationCenter {
 public:
  struct Answer {
    bool granted = true;
    std::optional<std::string> error;
  };

  static UNUserNotificationCenter& current();

  std::weak_ptr<UNUserNotificationCenterDelegate> delegate;

  void requestAuthorization(std::uint32_t options,
                            std::function<void(bool granted, std::optional<std::string> error)> completion);
  // Options of each request, in order.
  const std::vector<std::uint32_t>& authorizationRequests() const { return requests_; }
  void setAuthorizationAnswer(Answer answer) { answer_ = std::move(answer); }
  // True once a request was answered as granted.
  bool isAuthorized() const { return authorized_; }

  // Answers the options the delegate chose; none when there is no delegate or it never answers.
  std::optional<std::uint32_t> simulatePresent(const UNNotification& notification);
  // Answers whether the delegate called its completion before returning.
  bool simulateOpen(const UNNotificationResponse& response);

  // Forgets the delegate, requests and answer; each test starts from a fresh centre.
  void reset();

 private:
  UNUserNotificationCenter() = default;

  std::vector<std::uint32_t> requests_;
  Answer answer_;
  bool authorized_ = false;
};

}  // namespace platform
