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
// How hard the encoder works at making the file small: a picture kept or sent is made as small as
// it goes; one only looked at (a test's snapshot) is made quickly.
enum class PngCompression { smallest, fastest };
Data encodePng(const CGImage& image, PngCompression compression = PngCompression::smallest);

}  // namespace platform
