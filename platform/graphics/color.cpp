/*
 * Writes a colour as hex bytes, clamping each component to 0...1 and rounding to the nearest byte,
 * so 0.5 becomes 80.
 */
#include "platform/graphics/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

std::string UIColor::description() const {
  auto byte = [](CGFloat component) {
    return static_cast<unsigned>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
  };
  char text[10];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(red_), byte(green_), byte(blue_),
                byte(alpha_));
  return text;
}

}  // namespace platform
