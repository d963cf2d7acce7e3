/*
 * Stores a path as a flat list of elements, each a type with its points, and answers every
 * question by walking that list. The ready-made shapes are built as paths of their own and
 * appended whole. Every element except a close keeps its end point last, which finding the current
 * point relies on. Arcs and ellipses are approximated by cubic curves, so the element types stay
 * few.
 */
#include "platform/graphics/path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {
// Control-point distance that makes a cubic Bézier quarter approximate a circle.
constexpr CGFloat kCircleKappa = 0.5522847498;
}

CGPath CGPath::rect(const CGRect& r) {
  CGPath path;
  path.moveTo({r.minX(), r.minY()});
  path.addLineTo({r.maxX(), r.minY()});
  path.addLineTo({r.maxX(), r.maxY()});
  path.addLineTo({r.minX(), r.maxY()});
  path.closeSubpath();
  return path;
}

CGPath CGPath::roundedRect(const CGRect& r, CGFloat cornerRadius) {
  // The radius stops at half the shorter side: 30 in a 100 x 40 rectangle becomes 20, giving round
  // ends. A negative one becomes 0 and yields a plain rectangle.
  const CGFloat radius = std::clamp(cornerRadius, 0.0, std::min(r.width(), r.height()) / 2);
  if (radius == 0) return rect(r);
  // How far each control point lies from its curve's end, towards the corner: about 5.52 for a
  // radius of 10.
  const CGFloat k = radius * kCircleKappa;
  CGPath path;
  path.moveTo({r.minX() + radius, r.minY()});
  path.addLineTo({r.maxX() - radius, r.minY()});
  path.addCurveTo({r.maxX(), r.minY() + radius}, {r.maxX() - radius + k, r.minY()},
                  {r.maxX(), r.minY() + radius - k});
  path.addLineTo({r.maxX(), r.maxY() - radius});
  path.addCurveTo({r.maxX() - radius, r.maxY()}, {r.maxX(), r.maxY() - radius + k},
                  {r.maxX() - radius + k, r.maxY()});
  path.addLineTo({r.minX() + radius, r.maxY()});
  path.addCurveTo({r.minX(), r.maxY() - radius}, {r.minX() + radius - k, r.maxY()},
                  {r.minX(), r.maxY() - radius + k});
  path.addLineTo({r.minX(), r.minY() + radius});
  path.addCurveTo({r.minX() + radius, r.minY()}, {r.minX(), r.minY() + radius - k},
                  {r.minX() + radius - k, r.minY()});
  path.closeSubpath();
  return path;
}

CGPath CGPath::ellipse(const CGRect& r) {
  const CGFloat rx = r.width() / 2, ry = r.height() / 2;
  const CGFloat cx = r.midX(), cy = r.midY();
  // Each axis has its own distance: a 200 x 100 ellipse has radii 100 and 50 and distances of
  // about 55.2 and 27.6.
  const CGFloat kx = rx * kCircleKappa, ky = ry * kCircleKappa;
  CGPath path;
  path.moveTo({cx + rx, cy});
  path.addCurveTo({cx, cy + ry}, {cx + rx, cy + ky}, {cx + kx, cy + ry});
  path.addCurveTo({cx - rx, cy}, {cx - kx, cy + ry}, {cx - rx, cy + ky});
  path.addCurveTo({cx, cy - ry}, {cx - rx, cy - ky}, {cx - kx, cy - ry});
  path.addCurveTo({cx + rx, cy}, {cx + kx, cy - ry}, {cx + rx, cy - ky});
  path.closeSubpath();
  return path;
}

void CGPath::moveTo(CGPoint point) { elements_.push_back({ElementType::moveTo, {point}}); }
void CGPath::addLineTo(CGPoint point) { elements_.push_back({ElementType::lineTo, {point}}); }
// The end comes first in the arguments but is stored last, after the control points.
void CGPath::addQuadCurveTo(CGPoint end, CGPoint control) {
  elements_.push_back({ElementType::quadCurveTo, {control, end}});
}
void CGPath::addCurveTo(CGPoint end, CGPoint control1, CGPoint control2) {
  elements_.push_back({ElementType::curveTo, {control1, control2, end}});
}
// A close carries no points, so code that reads an element's last point must check for it first.
void CGPath::closeSubpath() { elements_.push_back({ElementType::close, {}}); }
void CGPath::addPath(const CGPath& other) {
  elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
}

void CGPath::addRect(const CGRect& r) { addPath(rect(r)); }
void CGPath::addEllipse(const CGRect& r) { addPath(ellipse(r)); }

void CGPath::addArc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                    bool clockwise) {
  constexpr CGFloat kFullTurn = 2 * std::numbers::pi;
  // Clockwise runs through increasing angles; a sweep beyond a full turn draws one full turn.
  CGFloat sweep = endAngle - startAngle;
  // A sweep against the asked direction is turned into the way round: clockwise from π/2 to 0,
  // -π/2 becomes 3π/2; anticlockwise from 0 to π/2, π/2 becomes -3π/2.
  if (clockwise) {
    if (sweep < 0) sweep = std::fmod(sweep, kFullTurn) + kFullTurn;
  } else if (sweep > 0) {
    sweep = std::fmod(sweep, kFullTurn) - kFullTurn;
  }
  sweep = std::clamp(sweep, -kFullTurn, kFullTurn);
  auto at = [&](CGFloat angle) {
    return CGPoint{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
  };
  const CGPoint start = at(startAngle);
  // An open subpath is joined to the arc by a straight line; after a close, or in an empty path,
  // the arc starts a subpath.
  if (elements_.empty() || elements_.back().type == ElementType::close) {
    moveTo(start);
  } else {
    addLineTo(start);
  }
  // At most a quarter turn per cubic keeps the curve within a hair of the circle.
  const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kFullTurn / 4) - 1e-9)));
  // The 1e-9 stops rounding from adding a segment, so a full turn makes 4 and 100 degrees make 2
  // of 50 each. An empty sweep still makes one.
  const CGFloat step = sweep / segments;
  // For a quarter turn 4/3 * tan(π/8) is about 0.5523, the same ratio as kCircleKappa. A negative
  // step makes k negative, which turns the control points round for anticlockwise arcs.
  const CGFloat k = 4.0 / 3.0 * std::tan(step / 4) * radius;
  CGFloat angle = startAngle;
  for (int i = 0; i < segments; ++i) {
    const CGFloat next = angle + step;
    const CGPoint from = at(angle), to = at(next);
    // The first control point runs forward along the tangent at `from`, the second back along the
    // tangent at `to`, so neighbouring segments meet smoothly.
    addCurveTo(to, {from.x - k * std::sin(angle), from.y + k * std::cos(angle)},
               {to.x + k * std::sin(next), to.y - k * std::cos(next)});
    angle = next;
  }
}

CGPath CGPath::applying(const CGAffineTransform& transform) const {
  CGPath result = *this;
  for (Element& element : result.elements_) {
    // Moving the control points is enough, as an affine map of a Bézier curve is the curve of the
    // mapped points.
    for (CGPoint& point : element.points) point = transform.apply(point);
  }
  return result;
}

CGPoint CGPath::currentPoint() const {
  // A closed subpath returns to where it started.
  CGPoint start, current;
  for (const Element& element : elements_) {
    if (element.type == ElementType::close) {
      // `start` is kept, so elements added after a close without a move still belong to the same
      // starting point.
      current = start;
      continue;
    }
    current = element.points.back();
    if (element.type == ElementType::moveTo) start = current;
  }
  return current;
}

CGRect CGPath::boundingBox() const {
  bool any = false;
  CGFloat left = 0, top = 0, right = 0, bottom = 0;
  for (const Element& element : elements_) {
    // Control points count too, so the box holds the curve but may be larger. A quadratic from (0,
    // 0) to (10, 0) with control (5, 10) gives height 10, though the curve reaches only 5.
    for (const CGPoint& p : element.points) {
      // The box starts from the first point, otherwise it would always take in the origin.
      if (!any) {
        left = right = p.x;
        top = bottom = p.y;
        any = true;
      }
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
  }
  return any ? CGRect{left, top, right - left, bottom - top} : CGRect::zero();
}

}  // namespace platform
