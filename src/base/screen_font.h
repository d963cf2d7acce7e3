#pragma once

#include <string_view>

#include "platform/graphics/font.h"

namespace app {

// A screen font by name ("Roboto-Regular", "Roboto-Bold"...); the system font of the same size
// when the named one is not installed, so a screen always draws its text.
platform::UIFont screenFont(std::string_view name, platform::CGFloat size);

}  // namespace app
