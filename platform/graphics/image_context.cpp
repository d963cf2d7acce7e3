/*
 * Keeps one stack of drawing contexts, whose top is the current one. Entries with a bitmap were
 * opened here and own their surface; pushed entries only borrow a context. Each kind has its own
 * closing call, which does nothing when the other kind is on top, so calls must nest.
 */
#include "platform/graphics/image_context.h"

#include <cairo.h>

#include <cmath>
#include <vector>

#include "platform/foundation/device.h"
#include "platform/graphics/bitmap_surface.h"
#include "platform/graphics/image.h"

namespace platform {

namespace {

struct Entry {
  CGContext* context;
  // Set for the image contexts this stack opened itself.
  std::unique_ptr<BitmapSurface> bitmap;
};

std::vector<Entry>& stack() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale) {
  if (scale <= 0) scale = Device::current().screenScale;
  auto bitmap = BitmapSurface::create(size, scale, opaque);
  // Nothing to draw into; callers find no current context, as on the phone.
  if (bitmap == nullptr) return;
  // Taken before the surface is moved into the entry; the move changes its owner, not its address.
  CGContext* context = &bitmap->context();
  stack().push_back({context, std::move(bitmap)});
}

std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext() {
  if (stack().empty() || stack().back().bitmap == nullptr) return nullptr;
  return stack().back().bitmap->makeImage();
}

void UIGraphicsEndImageContext() {
  if (!stack().empty() && stack().back().bitmap != nullptr) stack().pop_back();
}

CGContext* UIGraphicsGetCurrentContext() {
  return stack().empty() ? nullptr : stack().back().context;
}

// The caller must keep the context alive until it is popped.
void UIGraphicsPushContext(CGContext& context) { stack().push_back({&context, nullptr}); }

void UIGraphicsPopContext() {
  if (!stack().empty() && stack().back().bitmap == nullptr) stack().pop_back();
}

}  // namespace platform
