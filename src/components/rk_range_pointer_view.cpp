#include "src/components/rk_range_pointer_view.h"

#include <cmath>

#include "platform/graphics/image_context.h"

namespace app {

using platform::CGFloat;
using platform::CGPoint;

RKRangePointerView::RKRangePointerView(platform::CGRect frame) : UIView(frame) {
  setContentMode(platform::UIViewContentMode::redraw);
}

std::array<CGPoint, 3> RKRangePointerView::triangle() const {
  const CGFloat w = bounds().size.width;
  const CGFloat h = bounds().size.height;
  const CGFloat s = sideOffset;
  const CGFloat c = radius * std::sqrt(3.0) / 2;
  if (direction == RKLayerDirection::horizontal) {
    return {CGPoint{w / 2, h - s}, CGPoint{w / 2 + c, s}, CGPoint{w / 2 - c, s}};
  }
  return {CGPoint{w - s, h / 2}, CGPoint{s, h / 2 + c}, CGPoint{s, h / 2 - c}};
}

void RKRangePointerView::draw(platform::CGRect /*rect*/) {
  platform::CGContext* context = platform::UIGraphicsGetCurrentContext();
  if (context == nullptr) return;
  const auto corners = triangle();
  platform::CGPath path;
  path.moveTo(corners[0]);
  path.addLineTo(corners[1]);
  path.addLineTo(corners[2]);
  path.addLineTo(corners[0]);
  context->setFillColor(fillColor);
  context->setStrokeColor(lineColor);
  context->setLineWidth(0.5);
  context->addPath(path);
  context->fillPath();
  context->addPath(path);
  context->strokePath();
}

}  // namespace app
