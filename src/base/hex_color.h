#pragma once

#include <string_view>

#include "platform/graphics/color.h"

namespace app {

// A colour from hex text ("#11566D", "FFF", "80FF0000"): what is not a letter or digit is trimmed
// from both ends; 8 digits are ARGB, 6 RGB, 3 short RGB; any other length gives the near-black
// (1, 1, 0) of 255ths with alpha 1/255.
platform::UIColor colorFromHexString(std::string_view text);

}  // namespace app
