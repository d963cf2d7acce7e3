/*
 * Draws images into rectangles, keeping their orientation. For an image view, the code picks the
 * image for its state, turns the content mode into a target rectangle and then draws either the
 * image itself or its shape in the tint. drawImageFitting is a separate route for callers that
 * only have a box: it fits the whole image and does not look at the rendering mode. No clip is set
 * here, so a target larger than the bounds reaches past them.
 */
#include <algorithm>

#include "platform/ui/image_view.h"
#include "platform/ui/rendering/view_content.h"

namespace platform {

namespace {

// A template image shows only its shape, filled with the view's tint.
void drawImage(const UIImage& image, const CGRect& target, const UIColor& tint, CGContext& context) {
  if (image.renderingMode() != UIImage::RenderingMode::alwaysTemplate) {
    context.draw(*image.cgImage(), target, image.imageOrientation());
    return;
  }
  // Saving the state keeps the tint from staying behind as the fill colour for later drawing.
  context.saveGState();
  // The fill gets a layer of its own, so the image drawn as the layer ends shapes that fill and
  // not what is already on the canvas.
  context.beginTransparencyLayer();
  context.setFillColor(tint);
  context.fill(target);
  context.endTransparencyLayer([&] { context.draw(*image.cgImage(), target, image.imageOrientation()); });
  context.restoreGState();
}

}  // namespace

void drawImageView(const UIImageView& view, CGContext& context, const CGRect& bounds) {
  // A highlighted view without a highlighted image falls back to its normal one.
  auto image = view.isHighlighted && view.highlightedImage ? view.highlightedImage : view.image();
  if (image == nullptr || image->cgImage() == nullptr) return;
  const CGSize natural = image->size();
  // Both sides are divisors below, so an empty image must stop here.
  if (natural.width <= 0 || natural.height <= 0) return;
  CGRect target = bounds;
  const CGFloat sx = bounds.size.width / natural.width, sy = bounds.size.height / natural.height;
  auto centred = [&](CGSize size) {
    return CGRect{bounds.midX() - size.width / 2, bounds.midY() - size.height / 2, size.width, size.height};
  };
  switch (view.contentMode()) {
    // The target stays the full bounds, so each axis stretches on its own.
    case UIViewContentMode::scaleToFill:
    case UIViewContentMode::redraw:
      break;
    case UIViewContentMode::scaleAspectFit:
      // The smaller factor shows the whole image: 200 by 100 in bounds of 100 by 100 gives factors
      // 0.5 and 1, so it is drawn 100 by 50 with 25 free above and below.
      target = centred({natural.width * std::min(sx, sy), natural.height * std::min(sx, sy)});
      break;
    case UIViewContentMode::scaleAspectFill:
      // The larger factor leaves no gap: the same image keeps its 200 by 100 and reaches 50 past
      // the bounds on the left and right.
      target = centred({natural.width * std::max(sx, sy), natural.height * std::max(sx, sy)});
      break;
    // From here on the image keeps its natural size and the mode only decides which edges it is
    // aligned to.
    case UIViewContentMode::center:
      target = centred(natural);
      break;
    case UIViewContentMode::top:
      target = {bounds.midX() - natural.width / 2, bounds.minY(), natural.width, natural.height};
      break;
    case UIViewContentMode::bottom:
      target = {bounds.midX() - natural.width / 2, bounds.maxY() - natural.height, natural.width, natural.height};
      break;
    case UIViewContentMode::left:
      target = {bounds.minX(), bounds.midY() - natural.height / 2, natural.width, natural.height};
      break;
    case UIViewContentMode::right:
      target = {bounds.maxX() - natural.width, bounds.midY() - natural.height / 2, natural.width, natural.height};
      break;
    case UIViewContentMode::topLeft:
      target = {bounds.minX(), bounds.minY(), natural.width, natural.height};
      break;
    case UIViewContentMode::topRight:
      target = {bounds.maxX() - natural.width, bounds.minY(), natural.width, natural.height};
      break;
    case UIViewContentMode::bottomLeft:
      target = {bounds.minX(), bounds.maxY() - natural.height, natural.width, natural.height};
      break;
    case UIViewContentMode::bottomRight:
      target = {bounds.maxX() - natural.width, bounds.maxY() - natural.height, natural.width, natural.height};
      break;
  }
  drawImage(*image, target, view.tintColor(), context);
}

void drawImageFitting(const UIImage& image, const CGRect& box, CGContext& context) {
  const CGSize natural = image.size();
  if (image.cgImage() == nullptr || natural.width <= 0 || natural.height <= 0) return;
  // The factor may exceed 1, so small images grow: 10 by 20 in a box of 30 by 30 becomes 15 by 30.
  const CGFloat scale = std::min(box.size.width / natural.width, box.size.height / natural.height);
  const CGSize size{natural.width * scale, natural.height * scale};
  context.draw(*image.cgImage(), {box.midX() - size.width / 2, box.midY() - size.height / 2, size.width, size.height},
               image.imageOrientation());
}

}  // namespace platform
