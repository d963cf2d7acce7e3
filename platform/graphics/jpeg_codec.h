#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/data.h"
#include "platform/graphics/cg_image.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image_orientation.h"

namespace platform {

struct DecodedJpeg {
  std::shared_ptr<const CGImage> image;
  UIImageOrientation orientation = UIImageOrientation::up;
};

bool looksLikeJpeg(const Data& bytes);
// None for bytes libjpeg-turbo cannot read. The EXIF orientation tag, when present, is kept.
// With `covering` (a size in pixels, as shown upright) the picture is decoded smaller, at the
// fewest eighths of its size that still cover it, which costs a fraction of the time and memory;
// never larger than stored.
std::optional<DecodedJpeg> decodeJpeg(const Data& bytes, std::optional<CGSize> covering = std::nullopt);
// Quality 0...1 as the platform takes it; alpha is dropped. An orientation other than up is
// written as an EXIF tag so that readers turn the picture as the image showed it.
Data encodeJpeg(const CGImage& image, CGFloat quality, UIImageOrientation orientation);

}  // namespace platform
