#pragma once

#include <memory>

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace app {

// The key window; without one, the front-most window at the normal level; else none.
std::shared_ptr<platform::UIWindow> findKeyWindow();

// A navigation controller on `root` with its bar hidden: how the window holds its first screen.
std::shared_ptr<platform::UINavigationController> barlessNavigation(
    const std::shared_ptr<platform::UIViewController>& root);

// Makes the sign-in screen, in a bar-less navigation controller, the key window's root, so that no
// signed-in screen stays behind it; under a passcode lock on the root it becomes the root's only
// screen, and the lock stays up. False when there is no window or no sign-in scene.
bool showSignInAsWindowRoot();

}  // namespace app
