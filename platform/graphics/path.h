#pragma once

#include <vector>

#include "platform/graphics/affine_transform.h"
#include "platform/graphics/geometry.h"

namespace platform {

// A vector path kept as its elements; contexts fill, stroke and clip with it. Coordinates run
// y-down as in a view, so an arc drawn clockwise runs through increasing angles.
class CGPath {
 public:
  enum class ElementType { moveTo, lineTo, quadCurveTo, curveTo, close };
  struct Element {
    ElementType type;
    std::vector<CGPoint> points;  // end point last
    bool operator==(const Element&) const = default;
  };

  static CGPath rect(const CGRect& rect);
  static CGPath roundedRect(const CGRect& rect, CGFloat cornerRadius);
  static CGPath ellipse(const CGRect& rect);

  void moveTo(CGPoint point);
  void addLineTo(CGPoint point);
  void addQuadCurveTo(CGPoint end, CGPoint control);
  void addCurveTo(CGPoint end, CGPoint control1, CGPoint control2);
  void closeSubpath();
  void addPath(const CGPath& other);
  void addRect(const CGRect& rect);
  void addEllipse(const CGRect& rect);
  // Draws a line from the current point (when there is one) to the arc's start, then the arc
  // as cubic curves. Angles in radians from the positive x axis.
  void addArc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
              bool clockwise);
  CGPath applying(const CGAffineTransform& transform) const;

  bool isEmpty() const { return elements_.empty(); }
  const std::vector<Element>& elements() const { return elements_; }
  CGPoint currentPoint() const;
  // The smallest rectangle holding every point, control points included.
  CGRect boundingBox() const;

  bool operator==(const CGPath&) const = default;

 private:
  std::vector<Element> elements_;
};

}  // namespace platform
