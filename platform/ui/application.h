#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/data.h"
#include "platform/foundation/date.h"

namespace platform {

class UIApplicationDelegate;
class UIWindow;

enum class UIBackgroundFetchResult { newData, noData, failed };

// The one application object: its windows and key window, and what the app asked of the system
// (URLs to open, remote-notification registration), recorded for tests and the hosts.
class UIApplication {
 public:
  enum class State { active, inactive, background };

  static UIApplication& shared();

  std::shared_ptr<UIWindow> keyWindow() const { return keyWindow_.lock(); }
  void setKeyWindow(const std::shared_ptr<UIWindow>& window);
  // Windows made key, in the order they first were; closed windows drop out.
  std::vector<std::shared_ptr<UIWindow>> windows() const;

  // Records every URL asked for; the completion answers whether its scheme has a handler.
  void open(const std::string& url, std::function<void(bool)> completion = nullptr);
  bool canOpenURL(const std::string& url) const;
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }
  // Schemes the system has a handler for; http and https by default.
  void setOpenableSchemes(std::set<std::string> schemes) { schemes_ = std::move(schemes); }

  // The app's delegate, set by the launch; the system's calls below go to it.
  std::shared_ptr<UIApplicationDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UIApplicationDelegate>& delegate) { delegate_ = delegate; }

  void registerForRemoteNotifications() { registeredForRemoteNotifications_ = true; }
  bool isRegisteredForRemoteNotifications() const { return registeredForRemoteNotifications_; }
  // The system's answers to the registration, and a push arriving in the background. Each
  // answers the fetch result the delegate reported, none when it did not report before returning.
  void simulateRemoteNotificationRegistration(const Data& deviceToken);
  void simulateRemoteNotificationRegistrationFailure(const std::string& description);
  std::optional<UIBackgroundFetchResult> simulateRemoteNotification(const nlohmann::json& userInfo);

  // Background fetch: the system wakes the app no more often than the interval asks.
  static constexpr TimeInterval backgroundFetchIntervalMinimum = 0;
  void setMinimumBackgroundFetchInterval(TimeInterval interval) { backgroundFetchInterval_ = interval; }
  std::optional<TimeInterval> minimumBackgroundFetchInterval() const { return backgroundFetchInterval_; }
  std::optional<UIBackgroundFetchResult> simulateBackgroundFetch();
  int applicationIconBadgeNumber = 0;
  bool isIdleTimerDisabled = false;
  State applicationState = State::active;

  // Ends editing in the key window, as sending resignFirstResponder to nil does.
  void endEditing();
  // Forgets windows and records; each test starts from a fresh application.
  void reset();

 private:
  UIApplication() = default;

  std::weak_ptr<UIApplicationDelegate> delegate_;
  std::optional<TimeInterval> backgroundFetchInterval_;
  std::weak_ptr<UIWindow> keyWindow_;
  std::vector<std::weak_ptr<UIWindow>> windows_;
  std::vector<std::string> openedURLs_;
  std::set<std::string> schemes_{"http", "https"};
  bool registeredForRemoteNotifications_ = false;
};

}  // namespace platform
