#pragma once

#include <memory>

#include "platform/ui/window.h"

namespace app {

// The key window; without one, the front-most window at the normal level; else none.
std::shared_ptr<platform::UIWindow> findKeyWindow();

}  // namespace app
