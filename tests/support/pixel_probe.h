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

// The pixel under the point (x, y), in points of an image drawn at its scale.
inline Rgba pixelAtPoint(const platform::UIImage& image, platform::CGFloat x, platform::CGFloat y) {
  return pixelAt(image, static_cast<std::size_t>(x * image.scale()), static_cast<std::size_t>(y * image.scale()));
}

// How many pixels inside a rectangle given in points pass the test.
inline int countPixels(const platform::UIImage& image, const platform::CGRect& points,
                       const std::function<bool(const Rgba&)>& test) {
  const platform::CGFloat s = image.scale();
  int count = 0;
  for (auto y = static_cast<std::size_t>(points.minY() * s); y < points.maxY() * s; ++y) {
    for (auto x = static_cast<std::size_t>(points.minX() * s); x < points.maxX() * s; ++x) {
      if (test(pixelAt(image, x, y))) ++count;
    }
  }
  return count;
}

// Text ink: pixels darker than `below` in every channel, inside a rectangle given in points.
inline int darkPixels(const platform::UIImage& image, const platform::CGRect& points, int below = 100) {
  return countPixels(image, points, [below](const Rgba& p) { return p.r < below && p.g < below && p.b < below; });
}

// Pixels within `tolerance` of a colour, inside a rectangle given in points.
inline int pixelsNear(const platform::UIImage& image, const platform::CGRect& points, const Rgba& colour,
                      int tolerance) {
  return countPixels(image, points, [&](const Rgba& p) { return p.near(colour, tolerance); });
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
