#pragma once

#include <optional>
#include <string>

#include "platform/graphics/image.h"

namespace app {

// The picture as JPEG at full quality, Base64 without line breaks; none when no JPEG data comes
// out, so nothing empty is ever sent in its place.
std::optional<std::string> jpegBase64(const platform::UIImage& image);

// The alert when a photograph or a signature could not be encoded.
inline constexpr const char* kUnreadablePictureTitle =
    "The picture could not be prepared for sending. Please try again.";

}  // namespace app
