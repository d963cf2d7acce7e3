#pragma once

#include <memory>
#include <vector>

#include "platform/ui/view_controller.h"

namespace app {

// The screen in front under `base`: a navigation controller's visible screen, a tab bar
// controller's selected screen, then whatever those present, recursively.
std::shared_ptr<platform::UIViewController> topMostViewController(
    std::shared_ptr<platform::UIViewController> base);

// Every screen on show under `base`, outermost first: `base`, a navigation controller's top
// screen, a tab bar controller's selected one, and what each of them presents, recursively.
std::vector<std::shared_ptr<platform::UIViewController>> screensOnShow(
    const std::shared_ptr<platform::UIViewController>& base);

// `topMostViewController` of the key window's root; none without a key window.
std::shared_ptr<platform::UIViewController> topMostViewControllerOfKeyWindow();

}  // namespace app
