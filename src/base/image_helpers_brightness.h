#pragma once

#include <memory>

#include "platform/graphics/cg_image.h"

namespace app {

// Brightness of a bitmap, read straight from its bytes: pixel k is the four bytes at 4k, and
// its luminance 0.299 R + 0.587 G + 0.114 B. Alpha is not taken into account.

// The mean luminance over every pixel, row by row past any row padding; not a number when there
// is no pixel to read.
double averageLuminance(const std::shared_ptr<const platform::CGImage>& bitmap);
// Whether more than 45% of width × height pixels have a luminance below 150.
bool isMostlyDark(const std::shared_ptr<const platform::CGImage>& bitmap);

}  // namespace app
