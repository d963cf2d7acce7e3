#include "platform/ui/rendering/shape_drawing.h"

namespace platform {

void fillRoundedRect(CGContext& context, const CGRect& rect, CGFloat radius, const UIColor& color) {
  context.setFillColor(color);
  context.beginPath();
  context.addPath(CGPath::roundedRect(rect, radius));
  context.fillPath();
}

void strokeShape(CGContext& context, const CGPath& path, const UIColor& color, CGFloat width) {
  context.setStrokeColor(color);
  context.setLineWidth(width);
  context.setLineDash(0, {});
  context.beginPath();
  context.addPath(path);
  context.strokePath();
}

void strokeRoundedRect(CGContext& context, const CGRect& rect, CGFloat radius, const UIColor& color,
                       CGFloat width) {
  strokeShape(context, CGPath::roundedRect(rect.insetBy(width / 2, width / 2), radius), color, width);
}

void strokeLine(CGContext& context, CGPoint from, CGPoint to, const UIColor& color, CGFloat width) {
  CGPath path;
  path.moveTo(from);
  path.addLineTo(to);
  strokeShape(context, path, color, width);
}

}  // namespace platform
