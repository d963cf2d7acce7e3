#pragma once

#include <cstddef>

namespace platform {

// The largest picture the decoders build, checked before any pixel memory is taken, so that a
// small hostile file cannot ask for gigabytes. A picture beyond them does not decode. The app
// sets them from its settings when it starts.
struct ImageLimits {
  std::size_t maximumPixels = 50'000'000;
  std::size_t maximumFrames = 300;
  // What all the frames of one animation may take together, four bytes a pixel.
  std::size_t maximumAnimationBytes = std::size_t{512} << 20;

  static ImageLimits current();
  static void set(const ImageLimits& limits);
};

}  // namespace platform
