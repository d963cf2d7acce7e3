#include "src/base/image_helpers_brightness.h"

#include <cstddef>
#include <cstdint>

namespace app {

namespace {

double luminanceAt(const platform::Data& bytes, std::size_t offset) {
  return 0.299 * bytes[offset] + 0.587 * bytes[offset + 1] + 0.114 * bytes[offset + 2];
}

}  // namespace

double averageLuminance(const std::shared_ptr<const platform::CGImage>& bitmap) {
  double sum = 0;
  std::size_t count = 0;
  if (bitmap != nullptr) {
    const platform::Data& bytes = bitmap->data();
    for (std::size_t y = 0; y < bitmap->height(); ++y) {
      for (std::size_t x = 0; x < bitmap->width(); ++x) {
        sum += luminanceAt(bytes, y * bitmap->bytesPerRow() + 4 * x);
        ++count;
      }
    }
  }
  // 0 / 0 on purpose: no pixel gives NaN, which no comparison passes.
  return sum / static_cast<double>(count);
}

bool isMostlyDark(const std::shared_ptr<const platform::CGImage>& bitmap) {
  if (bitmap == nullptr || bitmap->data().empty()) return false;
  const platform::Data& bytes = bitmap->data();
  const auto limit = static_cast<std::int64_t>(static_cast<double>(bitmap->width() * bitmap->height()) * 0.45);
  std::int64_t dark = 0;
  for (std::size_t offset = 0; offset + 4 <= bytes.size(); offset += 4) {
    if (luminanceAt(bytes, offset) < 150) ++dark;
    if (dark > limit) return true;
  }
  return false;
}

}  // namespace app
