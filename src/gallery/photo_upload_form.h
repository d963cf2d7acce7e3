#pragma once

#include <string>

#include "platform/graphics/image.h"

namespace app {

// How a photograph travels to the back end: the standard Base64 text, on one line, of its JPEG at
// quality 1.0; the empty text when no JPEG can be made of it.
std::string photoUploadForm(const platform::UIImage& photo);

// The alert shown instead of sending a photograph that has no upload form.
inline constexpr const char* photoNotReadableTitle = "This photograph could not be read. Please take it again.";

}  // namespace app
