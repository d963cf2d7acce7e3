#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

#include "platform/foundation/data.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// A bitmap: 8-bit RGBA pixels, red first, alpha not premultiplied, `bytesPerRow` apart (rows may
// carry padding). Immutable once made; images and layers share it.
class CGImage {
 public:
  // None when the size is empty or the bytes do not hold `height` rows.
  static std::shared_ptr<const CGImage> create(std::size_t width, std::size_t height, Data rgba,
                                               std::size_t bytesPerRow);
  ~CGImage();
  CGImage(const CGImage&) = delete;
  CGImage& operator=(const CGImage&) = delete;

  std::size_t width() const { return width_; }
  std::size_t height() const { return height_; }
  std::size_t bytesPerRow() const { return bytesPerRow_; }
  static constexpr std::size_t bitsPerComponent() { return 8; }
  static constexpr std::size_t bitsPerPixel() { return 32; }
  const Data& data() const { return rgba_; }
  const std::uint8_t* pixel(std::size_t x, std::size_t y) const {
    return rgba_.data() + y * bytesPerRow_ + x * 4;
  }

  // The premultiplied copy cairo draws from, made on first use and kept.
  cairo_surface_t* cairoSurface() const;

 private:
  CGImage(std::size_t width, std::size_t height, Data rgba, std::size_t bytesPerRow)
      : width_(width), height_(height), bytesPerRow_(bytesPerRow), rgba_(std::move(rgba)) {}

  std::size_t width_;
  std::size_t height_;
  std::size_t bytesPerRow_;
  Data rgba_;
  mutable std::once_flag surfaceOnce_;
  mutable cairo_surface_t* surface_ = nullptr;
};

}  // namespace platform
