#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/data.h"
#include "platform/graphics/cg_image.h"

namespace platform {

struct GifFrame {
  // The whole canvas as it shows at this frame, earlier frames and disposal applied.
  std::shared_ptr<const CGImage> image;
  // The frame's delay as stored, in seconds; none when the frame has no control block.
  std::optional<double> delay;
};

bool looksLikeGif(const Data& bytes);
// None for bytes giflib cannot read or a GIF without frames.
std::optional<std::vector<GifFrame>> decodeGif(const Data& bytes);

}  // namespace platform
