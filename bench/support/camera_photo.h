#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/graphics/cg_image.h"

namespace bench {

constexpr std::size_t kPhotoWidth = 4032;
constexpr std::size_t kPhotoHeight = 3024;

// A full camera photo: smooth shading with fine noise, as a photo has; fixed so every run works
// on the same pixels.
inline std::shared_ptr<const platform::CGImage> cameraPhoto() {
  platform::Data rgba(kPhotoWidth * kPhotoHeight * 4);
  std::uint32_t seed = 12345;
  for (std::size_t y = 0; y < kPhotoHeight; ++y) {
    for (std::size_t x = 0; x < kPhotoWidth; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = static_cast<int>(seed >> 28) - 8;
      std::uint8_t* p = rgba.data() + (y * kPhotoWidth + x) * 4;
      p[0] = static_cast<std::uint8_t>(std::clamp<int>(static_cast<int>(x * 200 / kPhotoWidth) + 30 + noise, 0, 255));
      p[1] = static_cast<std::uint8_t>(std::clamp<int>(static_cast<int>(y * 180 / kPhotoHeight) + 40 + noise, 0, 255));
      p[2] = static_cast<std::uint8_t>(std::clamp<int>(static_cast<int>((x + y) % 256) / 2 + 60 + noise, 0, 255));
      p[3] = 255;
    }
  }
  return platform::CGImage::create(kPhotoWidth, kPhotoHeight, std::move(rgba), kPhotoWidth * 4);
}

}  // namespace bench
