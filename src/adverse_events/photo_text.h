#pragma once

#include <memory>
#include <string>

#include "platform/graphics/image.h"

namespace app {

// How a photograph travels in the adverse-event requests: its JPEG data at quality 1.0 as
// standard Base64 without line breaks; the empty text when there is no photograph or it yields no
// JPEG data.
std::string photoText(const std::shared_ptr<platform::UIImage>& photo);

}  // namespace app
