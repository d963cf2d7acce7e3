#pragma once

#include <memory>

#include "platform/graphics/image.h"

namespace app {

// An upright copy of a photograph, so that what is encoded, uploaded or shown later no longer
// depends on an orientation flag: the same image when it is already upright, otherwise a redraw
// at its own size and scale (mirrored orientations come back un-mirrored). Main thread only: it
// draws through the current image context. The image itself when no context can be made.
std::shared_ptr<platform::UIImage> fixedOrientation(const std::shared_ptr<platform::UIImage>& image);

}  // namespace app
