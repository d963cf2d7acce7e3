#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Between the bitmaps' straight RGBA bytes and cairo's native-endian premultiplied ARGB words.
void rgbaToPremultipliedArgb(const std::uint8_t* rgba, std::uint32_t* argb, std::size_t count);
void premultipliedArgbToRgba(const std::uint32_t* argb, std::uint8_t* rgba, std::size_t count);

}  // namespace platform
