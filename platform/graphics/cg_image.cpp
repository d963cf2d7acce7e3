/*
 * Checks and wraps shared RGBA pixels, and converts them once to the premultiplied form cairo
 * needs when they are first drawn.
 */
#include "platform/graphics/cg_image.h"

#include <cairo.h>


#include "platform/graphics/pixel_conversion.h"

namespace platform {

std::shared_ptr<const CGImage> CGImage::create(std::size_t width, std::size_t height, Data rgba,
                                               std::size_t bytesPerRow) {
  if (width == 0 || height == 0 || bytesPerRow < width * 4) return nullptr;
  // The last row needs no padding: 2 by 3 pixels at 12 bytes a row need 12 * 2 + 8 = 32 bytes.
  if (rgba.size() < bytesPerRow * (height - 1) + width * 4) return nullptr;
  return std::shared_ptr<const CGImage>(new CGImage(width, height, std::move(rgba), bytesPerRow));
}

CGImage::~CGImage() {
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

cairo_surface_t* CGImage::cairoSurface() const {
  // Threads that draw the image for the first time together wait for one conversion. The surface
  // stays the image's own, so callers must not destroy it.
  std::call_once(surfaceOnce_, [this] {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width_),
                                          static_cast<int>(height_));
    cairo_surface_flush(surface_);
    auto* out = cairo_image_surface_get_data(surface_);
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface_));
    for (std::size_t y = 0; y < height_; ++y) {
      rgbaToPremultipliedArgb(pixel(0, y), reinterpret_cast<std::uint32_t*>(out + y * stride), width_);
    }
    // Tells cairo that its pixels were written directly.
    cairo_surface_mark_dirty(surface_);
  });
  return surface_;
}

}  // namespace platform
