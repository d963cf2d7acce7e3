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
std::optional<DecodedJpeg> decodeJpeg(const Data& bytes);
// Quality 0...1 as the platform takes it; alpha is dropped. An orientation other than up is
// written as an EXIF tag so that readers turn the picture as the image showed it.
Data encodeJpeg(const CGImage& image, CGFloat quality, UIImageOrientation orientation);

}  // namespace platform
