#pragma once

#include <string_view>

#include "platform/graphics/color.h"

namespace app {

// The named colours of the photograph screens and their instructions ("chat_header_color",
// "white_bg_color", "light_blue_bg_color", "light_gray_bg_color"); white for any other name.
platform::UIColor assetColor(std::string_view name);

}  // namespace app
