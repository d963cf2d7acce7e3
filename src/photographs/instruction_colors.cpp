#include "src/photographs/instruction_colors.h"

#include <array>
#include <utility>

namespace app {

platform::UIColor assetColor(std::string_view name) {
  static const std::array<std::pair<std::string_view, platform::UIColor>, 4> colors{{
      {"chat_header_color", platform::UIColor(0 / 255.0, 160 / 255.0, 194 / 255.0, 1)},
      {"white_bg_color", platform::UIColor::white()},
      {"light_blue_bg_color", platform::UIColor(225 / 255.0, 243 / 255.0, 250 / 255.0, 1)},
      {"light_gray_bg_color", platform::UIColor(236 / 255.0, 236 / 255.0, 236 / 255.0, 1)},
  }};
  for (const auto& [colorName, color] : colors) {
    if (colorName == name) return color;
  }
  return platform::UIColor::white();
}

}  // namespace app
