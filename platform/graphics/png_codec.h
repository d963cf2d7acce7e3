#pragma once

#include <memory>

#include "platform/foundation/data.h"
#include "platform/graphics/cg_image.h"

namespace platform {

bool looksLikePng(const Data& bytes);
// Whether every chunk the PNG bytes announce lies within them; the decoder reads nothing else.
bool pngChunksFitTheData(const Data& bytes);
// None for bytes libpng cannot read.
std::shared_ptr<const CGImage> decodePng(const Data& bytes);
Data encodePng(const CGImage& image);

}  // namespace platform
