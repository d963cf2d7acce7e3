/*
 * Makes paths from simple shapes and draws them into whichever graphics context is current when
 * the call is made. Filling, stroking and clipping each replace the context's own path with this
 * one, and do nothing when there is no context. Stroking also hands over the line style, which it
 * takes back afterwards; a clip is meant to last and stays.
 */
#include "platform/graphics/bezier_path.h"

#include <algorithm>
#include <numbers>

#include "platform/graphics/image_context.h"

namespace platform {

UIBezierPath UIBezierPath::rect(const CGRect& r) { return UIBezierPath(CGPath::rect(r)); }
UIBezierPath UIBezierPath::ovalIn(const CGRect& r) { return UIBezierPath(CGPath::ellipse(r)); }

UIBezierPath UIBezierPath::roundedRect(const CGRect& r, CGFloat cornerRadius) {
  return UIBezierPath(CGPath::roundedRect(r, cornerRadius));
}

// Walks the outline from the top edge through the top right, bottom right, bottom left and top
// left corners, with y growing downwards.
UIBezierPath UIBezierPath::roundedRect(const CGRect& r, std::uint32_t corners, CGSize radii) {
  // Half a side is the most a radius can be, so that two corners on one side never overlap: a
  // radius of 30 on a side of 40 becomes 20.
  const CGFloat rx = std::clamp(radii.width, 0.0, r.width() / 2);
  const CGFloat ry = std::clamp(radii.height, 0.0, r.height() / 2);
  constexpr CGFloat pi = std::numbers::pi;
  // Each rounded corner is a quarter ellipse; arcs of a unit circle scaled to the radii.
  auto corner = [&](CGPath& path, bool rounded, CGPoint sharp, CGPoint centre, CGFloat from) {
    // A radius of zero on either axis leaves nothing to round, so the corner is drawn as a sharp
    // point.
    if (!rounded || rx == 0 || ry == 0) {
      path.addLineTo(sharp);
      return;
    }
    CGPath quarter;
    // For the top right corner `from` is -pi / 2: the unit point (0, -1) lands on (maxX - rx,
    // minY), where the straight top edge ends.
    quarter.addArc({0, 0}, 1, from, from + pi / 2, true);
    const auto t = CGAffineTransform::scale(rx, ry).concatenating(CGAffineTransform::translation(centre.x, centre.y));
    const CGPath placed = quarter.applying(t);
    // The line to the arc's first point is the straight side before the corner. The loop then
    // skips that first element and takes the rest as curves, whose end is the third point and
    // whose controls are the first two.
    path.addLineTo(placed.elements().front().points.front());
    for (std::size_t i = 1; i < placed.elements().size(); ++i) {
      const auto& e = placed.elements()[i];
      path.addCurveTo(e.points[2], e.points[0], e.points[1]);
    }
  };
  CGPath path;
  const bool topLeft = corners & UIRectCornerTopLeft, topRight = corners & UIRectCornerTopRight;
  const bool bottomLeft = corners & UIRectCornerBottomLeft, bottomRight = corners & UIRectCornerBottomRight;
  // Starts past the top left corner when it is rounded, so that its curve, added last, ends where
  // the path began.
  path.moveTo({r.minX() + (topLeft ? rx : 0), r.minY()});
  corner(path, topRight, {r.maxX(), r.minY()}, {r.maxX() - rx, r.minY() + ry}, -pi / 2);
  corner(path, bottomRight, {r.maxX(), r.maxY()}, {r.maxX() - rx, r.maxY() - ry}, 0);
  corner(path, bottomLeft, {r.minX(), r.maxY()}, {r.minX() + rx, r.maxY() - ry}, pi / 2);
  corner(path, topLeft, {r.minX(), r.minY()}, {r.minX() + rx, r.minY() + ry}, pi);
  path.closeSubpath();
  return UIBezierPath(std::move(path));
}

UIBezierPath UIBezierPath::arc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                               bool clockwise) {
  UIBezierPath path;
  path.addArc(center, radius, startAngle, endAngle, clockwise);
  return path;
}

void UIBezierPath::fill() const {
  CGContext* context = UIGraphicsGetCurrentContext();
  if (context == nullptr) return;
  context->beginPath();
  context->addPath(path_);
  context->fillPath(usesEvenOddFillRule ? CGPathFillRule::evenOdd : CGPathFillRule::winding);
}

void UIBezierPath::stroke() const {
  CGContext* context = UIGraphicsGetCurrentContext();
  if (context == nullptr) return;
  // The line style set below belongs to the context, so it is saved here and restored after the
  // stroke to leave later drawing unaffected.
  context->saveGState();
  context->setLineWidth(lineWidth);
  context->setLineCap(lineCapStyle);
  context->setLineJoin(lineJoinStyle);
  context->setMiterLimit(miterLimit);
  context->setLineDash(dashPhase_, dash_);
  context->beginPath();
  context->addPath(path_);
  context->strokePath();
  context->restoreGState();
}

void UIBezierPath::addClip() const {
  CGContext* context = UIGraphicsGetCurrentContext();
  if (context == nullptr) return;
  context->beginPath();
  context->addPath(path_);
  context->clip(usesEvenOddFillRule ? CGPathFillRule::evenOdd : CGPathFillRule::winding);
}

void setFill(const UIColor& color) {
  if (CGContext* context = UIGraphicsGetCurrentContext()) context->setFillColor(color);
}

void setStroke(const UIColor& color) {
  if (CGContext* context = UIGraphicsGetCurrentContext()) context->setStrokeColor(color);
}

}  // namespace platform
