#pragma once

#include <optional>
#include <string>

#include "platform/graphics/image.h"

namespace app {

// The picture as JPEG at full quality, Base64 without line breaks; none when no JPEG data comes
// out, so nothing empty is ever sent in its place.
std::optional<std::string> jpegBase64(const platform::UIImage& image);

// The alert shown instead of sending a picture that has no JPEG form.
inline constexpr const char* unreadablePhotoTitle = "This photograph could not be read. Please take it again.";

}  // namespace app
