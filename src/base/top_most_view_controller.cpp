#include "src/base/top_most_view_controller.h"

#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/window.h"

namespace app {

std::shared_ptr<platform::UIViewController> topMostViewController(
    std::shared_ptr<platform::UIViewController> base) {
  if (!base) return nullptr;
  if (auto navigation = std::dynamic_pointer_cast<platform::UINavigationController>(base)) {
    return topMostViewController(navigation->visibleViewController());
  }
  if (auto tabs = std::dynamic_pointer_cast<platform::UITabBarController>(base)) {
    if (auto selected = tabs->selectedViewController()) return topMostViewController(selected);
  }
  if (auto presented = base->presentedViewController()) return topMostViewController(presented);
  return base;
}

namespace {

void collectScreensOnShow(const std::shared_ptr<platform::UIViewController>& screen,
                          std::vector<std::shared_ptr<platform::UIViewController>>& shown) {
  if (!screen) return;
  shown.push_back(screen);
  if (auto navigation = std::dynamic_pointer_cast<platform::UINavigationController>(screen)) {
    collectScreensOnShow(navigation->topViewController(), shown);
  } else if (auto tabs = std::dynamic_pointer_cast<platform::UITabBarController>(screen)) {
    collectScreensOnShow(tabs->selectedViewController(), shown);
  }
  collectScreensOnShow(screen->presentedViewController(), shown);
}

}  // namespace

std::vector<std::shared_ptr<platform::UIViewController>> screensOnShow(
    const std::shared_ptr<platform::UIViewController>& base) {
  std::vector<std::shared_ptr<platform::UIViewController>> shown;
  collectScreensOnShow(base, shown);
  return shown;
}

std::shared_ptr<platform::UIViewController> topMostViewControllerOfKeyWindow() {
  auto window = platform::UIApplication::shared().keyWindow();
  return window ? topMostViewController(window->rootViewController()) : nullptr;
}

}  // namespace app
