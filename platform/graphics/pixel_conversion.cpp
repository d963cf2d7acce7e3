/*
 * Converts pixels one at a time between four separate bytes and one word with alpha in its top
 * byte, scaling the colours by alpha one way and dividing it out the other.
 */
#include "platform/graphics/pixel_conversion.h"

namespace platform {

void rgbaToPremultipliedArgb(const std::uint8_t* rgba, std::uint32_t* argb, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, rgba += 4) {
    const std::uint32_t a = rgba[3];
    // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes 100, which converts back to
    // 199.
    auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    argb[i] = (a << 24) | (premultiply(rgba[0]) << 16) | (premultiply(rgba[1]) << 8) |
              premultiply(rgba[2]);
  }
}

void premultipliedArgbToRgba(const std::uint32_t* argb, std::uint8_t* rgba, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, rgba += 4) {
    const std::uint32_t word = argb[i];
    const std::uint32_t a = word >> 24;
    auto straighten = [a](std::uint32_t c) {
      // Alpha 0 would divide by zero, and its colour is already lost, so it gives 0.
      return static_cast<std::uint8_t>(a == 0 ? 0 : a == 255 ? c : (c * 255 + a / 2) / a);
    };
    rgba[0] = straighten((word >> 16) & 0xFF);
    rgba[1] = straighten((word >> 8) & 0xFF);
    rgba[2] = straighten(word & 0xFF);
    rgba[3] = static_cast<std::uint8_t>(a);
  }
}

}  // namespace platform
