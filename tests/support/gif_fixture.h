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

// One frame of `makeAnimatedGif`: its rectangle, the palette index of each of its rows (0 black,
// 1 red, 2 green, 3 blue), its disposal (giflib's DISPOSE_ values) and whether its rows are
// stored interlaced.
struct GifFrameSpec {
  int left = 0, top = 0, width = 1, height = 1;
  std::vector<std::uint8_t> rowIndices = {1};
  int disposal = 0;
  bool interlaced = false;
};

platform::Data makeAnimatedGif(int width, int height, const std::vector<GifFrameSpec>& frames);

}  // namespace testing_support
