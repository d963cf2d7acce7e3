#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/foundation/data.h"

namespace testing_support {

// A 4 by 3 GIF written with giflib: one frame per RGB colour, each with its delay in hundredths
// of a second.
platform::Data makeGif(const std::vector<std::array<std::uint8_t, 3>>& colours,
                       const std::vector<int>& delays);

}  // namespace testing_support
