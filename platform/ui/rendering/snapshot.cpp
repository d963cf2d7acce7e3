#include "platform/ui/rendering/snapshot.h"

#include <fstream>

#include "platform/foundation/log.h"
#include "platform/graphics/image.h"
#include "platform/graphics/image_context.h"
#include "platform/graphics/png_codec.h"
#include "platform/ui/rendering/view_tree_renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"

namespace platform {

std::shared_ptr<UIImage> snapshotImage(UIView& view) {
  view.layoutIfNeeded();
  const CGRect bounds = view.bounds();
  UIGraphicsBeginImageContextWithOptions(bounds.size, true, UIScreen::main().scale());
  CGContext* context = UIGraphicsGetCurrentContext();
  if (context == nullptr) return nullptr;
  // What no view covers shows white, as an empty screen does.
  context->setFillColor(UIColor::white());
  context->fill({0, 0, bounds.size.width, bounds.size.height});
  // The view is drawn at the origin, whatever its place in its superview.
  const CGRect frame = view.frame();
  context->translateBy(-frame.origin.x, -frame.origin.y);
  ViewTreeRenderer(view).render(*view.layer(), *context);
  auto image = UIGraphicsGetImageFromCurrentImageContext();
  UIGraphicsEndImageContext();
  return image;
}

bool renderSnapshot(UIView& view, const std::filesystem::path& file) {
  auto image = snapshotImage(view);
  if (image == nullptr) {
    Log::warning("Snapshot skipped: the view has no size");
    return false;
  }
  const Data png = encodePng(*image->cgImage(), PngCompression::fastest);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) {
    Log::warning("Snapshot could not be written: " + file.string());
    return false;
  }
  return true;
}

}  // namespace platform
