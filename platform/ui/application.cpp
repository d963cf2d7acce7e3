/*
 * Holds the process-wide application state and passes simulated system events to the app's
 * delegate. Windows and the delegate are held weakly, so their owners decide how long they live.
 * URL requests are recorded, with the answer posted to the main run loop. Simulated pushes and
 * fetches hand the delegate a completion and return what it reported during the call.
 */
#include "platform/ui/application.h"

#include <algorithm>

#include "platform/foundation/run_loop.h"
#include "platform/ui/application_delegate.h"
#include "platform/ui/window.h"

namespace platform {

UIApplication& UIApplication::shared() {
  static UIApplication application;
  return application;
}

void UIApplication::setKeyWindow(const std::shared_ptr<UIWindow>& window) {
  keyWindow_ = window;
  // An expired entry locks to null and so does not match a live window; a window made key twice
  // keeps its first place.
  const bool known = std::any_of(windows_.begin(), windows_.end(),
                                 [&](const auto& w) { return w.lock() == window; });
  if (!known) windows_.push_back(window);
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const {
  std::vector<std::shared_ptr<UIWindow>> alive;
  for (const auto& weak : windows_) {
    if (auto window = weak.lock()) alive.push_back(window);
  }
  return alive;
}

bool UIApplication::canOpenURL(const std::string& url) const {
  const auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return schemes_.contains(scheme);
}

void UIApplication::open(const std::string& url, std::function<void(bool)> completion) {
  // Settled now, so a later change of schemes does not alter the answer the posted completion
  // gives.
  const bool handled = canOpenURL(url);
  openedURLs_.push_back(url);
  if (completion) RunLoop::main().post([completion = std::move(completion), handled] { completion(handled); });
}

void UIApplication::endEditing() {
  if (auto window = keyWindow()) window->endEditing(true);
}

void UIApplication::reset() {
  keyWindow_.reset();
  windows_.clear();
  openedURLs_.clear();
  schemes_ = {"http", "https"};
  registeredForRemoteNotifications_ = false;
  delegate_.reset();
  backgroundFetchInterval_.reset();
  applicationIconBadgeNumber = 0;
  isIdleTimerDisabled = false;
  applicationState = State::active;
}

namespace {

// Runs a delegate call that reports a fetch result, answering what it reported before returning.
std::optional<UIBackgroundFetchResult> reported(
    const std::function<void(std::function<void(UIBackgroundFetchResult)>)>& call) {
  // Shared rather than local, because the delegate may keep the completion and call it after this
  // function has returned; such a late report is written but not read.
  auto result = std::make_shared<std::optional<UIBackgroundFetchResult>>();
  call([result](UIBackgroundFetchResult outcome) { *result = outcome; });
  return *result;
}

}  // namespace

void UIApplication::simulateRemoteNotificationRegistration(const Data& deviceToken) {
  if (auto target = delegate()) target->didRegisterForRemoteNotifications(*this, deviceToken);
}

void UIApplication::simulateRemoteNotificationRegistrationFailure(const std::string& description) {
  if (auto target = delegate()) target->didFailToRegisterForRemoteNotifications(*this, description);
}

std::optional<UIBackgroundFetchResult> UIApplication::simulateRemoteNotification(const nlohmann::json& userInfo) {
  auto target = delegate();
  if (!target) return std::nullopt;
  return reported([&](auto completion) { target->didReceiveRemoteNotification(*this, userInfo, completion); });
}

std::optional<UIBackgroundFetchResult> UIApplication::simulateBackgroundFetch() {
  auto target = delegate();
  if (!target) return std::nullopt;
  return reported([&](auto completion) { target->performFetch(*this, completion); });
}

}  // namespace platform
