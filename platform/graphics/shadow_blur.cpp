#include "platform/graphics/shadow_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// One box pass of the given radius along a line of `count` values `step` apart.
void boxPass(std::uint8_t* line, std::size_t count, std::size_t step, int radius,
             std::vector<std::uint8_t>& scratch) {
  scratch.resize(count);
  for (std::size_t i = 0; i < count; ++i) scratch[i] = line[i * step];
  const int n = static_cast<int>(count);
  const int width = 2 * radius + 1;
  int sum = 0;
  for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < n) ? scratch[i] : 0;
  for (int i = 0; i < n; ++i) {
    line[i * step] = static_cast<std::uint8_t>((sum + width / 2) / width);
    const int leaving = i - radius, entering = i + radius + 1;
    if (leaving >= 0) sum -= scratch[leaving];
    if (entering < n) sum += scratch[entering];
  }
}

}  // namespace

void blurAlpha(std::uint8_t* alpha, std::size_t width, std::size_t height, std::size_t stride,
               double sigma) {
  if (sigma <= 0 || width == 0 || height == 0) return;
  // Three boxes of this radius have about the variance of the Gaussian.
  const int radius = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
  std::vector<std::uint8_t> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t y = 0; y < height; ++y) boxPass(alpha + y * stride, width, 1, radius, scratch);
    for (std::size_t x = 0; x < width; ++x) boxPass(alpha + x, height, stride, radius, scratch);
  }
}

}  // namespace platform
