/*
 * Owns a cairo image in device pixels and gives it a context whose unit is the point. Drawing goes
 * through that context, and makeImage copies the pixels out as plain RGBA, so the image does not
 * change with later drawing.
 */
#include "platform/graphics/bitmap_surface.h"

#include <cairo.h>

#include <climits>
#include <cmath>

#include "platform/graphics/image.h"
#include "platform/graphics/pixel_conversion.h"

namespace platform {

std::unique_ptr<BitmapSurface> BitmapSurface::create(CGSize size, CGFloat scale, bool opaque) {
  // Rounds up to whole pixels but forgives floating-point noise: 30.0000003 gives 30 pixels, while
  // 30.3 gives 31.
  const double width = std::ceil(size.width * scale - 1e-6);
  const double height = std::ceil(size.height * scale - 1e-6);
  // Written as a negation so that NaN is refused too. The upper limit keeps four bytes a pixel
  // within an int for each row.
  if (!(width >= 1 && height >= 1) || width > INT_MAX / 4 || height > INT_MAX / 4) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(
      opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
  // Cairo reports failure through a surface in an error state, not a null pointer.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  if (opaque) {
    // An opaque bitmap starts black, as the platform's does.
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  return std::unique_ptr<BitmapSurface>(new BitmapSurface(surface, scale));
}

// Takes over the caller's reference to the surface. The context holds its own reference to `cr`,
// so the local one is dropped here.
BitmapSurface::BitmapSurface(cairo_surface_t* surface, CGFloat scale)
    : surface_(surface), scale_(scale) {
  cairo_t* cr = cairo_create(surface_);
  cairo_scale(cr, scale, scale);
  context_ = std::make_unique<CGContext>(cr);
  cairo_destroy(cr);
}

BitmapSurface::~BitmapSurface() {
  // Members are destroyed after this body, so without the reset the context would outlive the
  // surface reference it draws through.
  context_.reset();
  cairo_surface_destroy(surface_);
}

std::shared_ptr<UIImage> BitmapSurface::makeImage() const {
  // Pending drawing must reach the pixels before they are read directly.
  cairo_surface_flush(surface_);
  const auto width = static_cast<std::size_t>(cairo_image_surface_get_width(surface_));
  const auto height = static_cast<std::size_t>(cairo_image_surface_get_height(surface_));
  const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface_));
  const bool opaque = cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_RGB24;
  const auto* source = cairo_image_surface_get_data(surface_);
  Data rgba(width * height * 4);
  for (std::size_t y = 0; y < height; ++y) {
    // Output rows are packed, while cairo's rows are `stride` bytes apart and may be padded.
    auto* out = rgba.data() + y * width * 4;
    const auto* row = reinterpret_cast<const std::uint32_t*>(source + y * stride);
    if (!opaque) {
      premultipliedArgbToRgba(row, out, width);
      continue;
    }
    // The unused top byte of an opaque bitmap is not alpha.
    for (std::size_t x = 0; x < width; ++x, out += 4) {
      // Pixels are 32-bit words with red in bits 16 to 23, so 0x00FF8000 gives 255, 128, 0, 255.
      out[0] = static_cast<std::uint8_t>(row[x] >> 16);
      out[1] = static_cast<std::uint8_t>(row[x] >> 8);
      out[2] = static_cast<std::uint8_t>(row[x]);
      out[3] = 255;
    }
  }
  return UIImage::withCGImage(CGImage::create(width, height, std::move(rgba), width * 4), scale_);
}

}  // namespace platform
