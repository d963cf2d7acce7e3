#pragma once

// What every picture decoder promises whatever the bytes: an image it answers is within the
// pixel bound and holds the bytes its size needs.

#include <cstddef>
#include <memory>

#include "fuzz/support/harness.h"
#include "platform/graphics/cg_image.h"
#include "platform/graphics/image_limits.h"

namespace velm_fuzz {

inline void requireSoundPicture(const std::shared_ptr<const platform::CGImage>& image) {
  if (image == nullptr) return;
  const auto limits = platform::ImageLimits::current();
  require(image->width() > 0 && image->height() > 0, "a decoded picture has pixels");
  require(image->width() * image->height() <= limits.maximumPixels, "a decoded picture is within the pixel bound");
  require(image->data().size() >= image->bytesPerRow() * image->height(), "a picture holds the bytes of its size");
}

// Bounds small enough that a fuzzer's run never spends its time on legitimately large pictures.
inline void useFuzzingBounds() {
  platform::ImageLimits::set({.maximumPixels = 4'000'000, .maximumFrames = 300, .maximumAnimationBytes = 64u << 20});
}

}  // namespace velm_fuzz
