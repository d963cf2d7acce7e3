#pragma once

#include <optional>

#include "platform/foundation/data.h"
#include "platform/graphics/image_orientation.h"

namespace platform {

// The orientation tag of an EXIF block (the body of a JPEG APP1 segment, "Exif\0\0" first);
// none when the block has no readable tag.
std::optional<UIImageOrientation> readExifOrientation(const std::uint8_t* block, std::size_t size);
// The smallest EXIF block that carries only the orientation.
Data exifBlockWithOrientation(UIImageOrientation orientation);

}  // namespace platform
