#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>

#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_context.h"

namespace testing_support {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
  bool near(const Rgba& o, int tolerance) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
           std::abs(b - o.b) <= tolerance && std::abs(a - o.a) <= tolerance;
  }
  friend std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
  }
};

inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kClear{0, 0, 0, 0};

// The pixel at (x, y) of the stored bitmap.
inline Rgba pixelAt(const platform::UIImage& image, std::size_t x, std::size_t y) {
  const std::uint8_t* p = image.cgImage()->pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// Draws into a fresh image context of `size` points at `scale` and returns what came out.
inline std::shared_ptr<platform::UIImage> drawImage(platform::CGSize size, platform::CGFloat scale,
                                                    const std::function<void(platform::CGContext&)>& draw,
                                                    bool opaque = false) {
  platform::UIGraphicsBeginImageContextWithOptions(size, opaque, scale);
  draw(*platform::UIGraphicsGetCurrentContext());
  auto image = platform::UIGraphicsGetImageFromCurrentImageContext();
  platform::UIGraphicsEndImageContext();
  return image;
}

}  // namespace testing_support
