#include "src/base/key_window.h"

#include <ranges>

#include "platform/foundation/log.h"
#include "platform/ui/application.h"
#include "platform/ui/storyboard.h"
#include "src/base/alerts.h"

namespace app {

namespace {

// The platform's normal window level.
constexpr platform::CGFloat normalWindowLevel = 0;

}  // namespace

std::shared_ptr<platform::UIWindow> findKeyWindow() {
  auto& application = platform::UIApplication::shared();
  if (auto key = application.keyWindow()) return key;
  // The list runs back to front.
  for (const auto& window : application.windows() | std::views::reverse) {
    if (window->windowLevel == normalWindowLevel) return window;
  }
  return nullptr;
}

std::shared_ptr<platform::UINavigationController> barlessNavigation(
    const std::shared_ptr<platform::UIViewController>& root) {
  auto navigation = platform::UINavigationController::withRoot(root);
  navigation->setNavigationBarHidden(true, false);
  return navigation;
}

bool showSignInAsWindowRoot() {
  auto storyboard = platform::UIStoryboard::named("Main");
  auto login = storyboard ? storyboard->instantiateViewController("LoginViewController") : nullptr;
  auto window = findKeyWindow();
  if (!login || !window) {
    platform::Log::warning("No sign-in screen or window to return to");
    return false;
  }
  // Under the passcode lock the sign-in screen takes the place of the screens behind it, and the
  // lock stays until it is answered: whoever holds the phone sees nothing until then.
  auto navigation = std::dynamic_pointer_cast<platform::UINavigationController>(window->rootViewController());
  auto lock = shownAlertCover();
  if (navigation && lock && lock->presentingViewController() == navigation) {
    dropHeldAlerts();
    navigation->setViewControllers({login}, false);
    navigation->setNavigationBarHidden(true, false);
    return true;
  }
  window->setRootViewController(barlessNavigation(login));
  return true;
}

}  // namespace app
