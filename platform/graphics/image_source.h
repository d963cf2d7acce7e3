#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/data.h"
#include "platform/graphics/cg_image.h"
#include "platform/graphics/image_orientation.h"

namespace platform {

// The GIF properties of one frame, in seconds. `delayTime` is clamped as readers show it (a
// delay under 0.011 s reads 0.1 s); `unclampedDelayTime` is the stored value.
struct CGImageGifProperties {
  std::optional<double> delayTime;
  std::optional<double> unclampedDelayTime;
};

// Decoded frames of JPEG, PNG or GIF bytes, as an image source reads them.
class CGImageSource {
 public:
  // None for bytes that are not a readable image.
  static std::shared_ptr<CGImageSource> create(const Data& bytes);

  std::size_t count() const { return frames_.size(); }
  // None past the last frame.
  std::shared_ptr<const CGImage> image(std::size_t index) const;
  // None for a frame with no GIF control block or past the last frame.
  std::optional<CGImageGifProperties> gifProperties(std::size_t index) const;
  // The EXIF orientation of a JPEG; up for every other image.
  UIImageOrientation orientation() const { return orientation_; }

 private:
  struct Frame {
    std::shared_ptr<const CGImage> image;
    std::optional<double> delay;
  };
  CGImageSource() = default;

  std::vector<Frame> frames_;
  UIImageOrientation orientation_ = UIImageOrientation::up;
};

}  // namespace platform
