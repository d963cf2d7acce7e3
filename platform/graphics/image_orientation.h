#pragma once

#include <optional>

#include "platform/graphics/affine_transform.h"
#include "platform/graphics/geometry.h"

namespace platform {

// How stored pixels are turned to show upright, in the platform's order of raw values.
enum class UIImageOrientation { up, down, left, right, upMirrored, downMirrored, leftMirrored, rightMirrored };

// The EXIF orientation tag (1...8); none for any other value.
std::optional<UIImageOrientation> orientationFromExif(int tag);
int exifTag(UIImageOrientation orientation);
// Whether the shown image is the stored one turned a quarter, so width and height trade places.
bool swapsWidthAndHeight(UIImageOrientation orientation);
// Maps stored pixel coordinates of a `pixelWidth` x `pixelHeight` bitmap onto `rect`, turned
// upright.
CGAffineTransform orientationTransform(UIImageOrientation orientation, CGFloat pixelWidth,
                                       CGFloat pixelHeight, const CGRect& rect);

}  // namespace platform
