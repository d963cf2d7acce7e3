#include "platform/ui/application.h"

#include <algorithm>

#include "platform/foundation/run_loop.h"
#include "platform/ui/window.h"

namespace platform {

UIApplication& UIApplication::shared() {
  static UIApplication application;
  return application;
}

void UIApplication::setKeyWindow(const std::shared_ptr<UIWindow>& window) {
  keyWindow_ = window;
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
  applicationIconBadgeNumber = 0;
  isIdleTimerDisabled = false;
  applicationState = State::active;
}

}  // namespace platform
