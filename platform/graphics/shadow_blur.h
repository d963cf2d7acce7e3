#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Blurs an 8-bit alpha plane in place, close to a Gaussian of `sigma` pixels (three box passes).
void blurAlpha(std::uint8_t* alpha, std::size_t width, std::size_t height, std::size_t stride,
               double sigma);

}  // namespace platform
