#include "src/base/key_window.h"

#include <ranges>

#include "platform/ui/application.h"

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

}  // namespace app
