#pragma once

#include <memory>

#include "platform/graphics/context.h"
#include "platform/graphics/geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class UIImage;

// A bitmap of a size in points at a scale, with a context that draws into it in points.
class BitmapSurface {
 public:
  // None for an empty size or one too large to allocate.
  static std::unique_ptr<BitmapSurface> create(CGSize size, CGFloat scale, bool opaque);
  ~BitmapSurface();
  BitmapSurface(const BitmapSurface&) = delete;
  BitmapSurface& operator=(const BitmapSurface&) = delete;

  CGContext& context() { return *context_; }
  // What has been drawn so far, as an upright image at the surface's scale.
  std::shared_ptr<UIImage> makeImage() const;

 private:
  BitmapSurface(cairo_surface_t* surface, CGFloat scale);

  cairo_surface_t* surface_;
  CGFloat scale_;
  std::unique_ptr<CGContext> context_;
};

}  // namespace platform
