#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/context.h"
#include "platform/graphics/path.h"

namespace platform {

enum UIRectCorner : std::uint32_t {
  UIRectCornerTopLeft = 1 << 0,
  UIRectCornerTopRight = 1 << 1,
  UIRectCornerBottomLeft = 1 << 2,
  UIRectCornerBottomRight = 1 << 3,
  UIRectCornerAllCorners = 0xF,
};

// A path with its own line style, filled and stroked into the current context.
class UIBezierPath {
 public:
  UIBezierPath() = default;
  explicit UIBezierPath(CGPath path) : path_(std::move(path)) {}
  static UIBezierPath rect(const CGRect& rect);
  static UIBezierPath ovalIn(const CGRect& rect);
  static UIBezierPath roundedRect(const CGRect& rect, CGFloat cornerRadius);
  // Only the chosen corners are rounded, each by the radii (clamped to half the sides).
  static UIBezierPath roundedRect(const CGRect& rect, std::uint32_t corners, CGSize cornerRadii);
  static UIBezierPath arc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                          bool clockwise);

  void move(CGPoint point) { path_.moveTo(point); }
  void addLine(CGPoint point) { path_.addLineTo(point); }
  void addCurve(CGPoint end, CGPoint control1, CGPoint control2) { path_.addCurveTo(end, control1, control2); }
  void addQuadCurve(CGPoint end, CGPoint control) { path_.addQuadCurveTo(end, control); }
  void addArc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise) {
    path_.addArc(center, radius, startAngle, endAngle, clockwise);
  }
  void close() { path_.closeSubpath(); }
  void append(const UIBezierPath& other) { path_.addPath(other.path_); }
  void apply(const CGAffineTransform& transform) { path_ = path_.applying(transform); }
  void removeAllPoints() { path_ = CGPath(); }

  const CGPath& cgPath() const { return path_; }
  bool isEmpty() const { return path_.isEmpty(); }
  CGPoint currentPoint() const { return path_.currentPoint(); }
  CGRect bounds() const { return path_.boundingBox(); }

  CGFloat lineWidth = 1;
  CGLineCap lineCapStyle = CGLineCap::butt;
  CGLineJoin lineJoinStyle = CGLineJoin::miter;
  CGFloat miterLimit = 10;
  bool usesEvenOddFillRule = false;
  void setLineDash(std::vector<CGFloat> pattern, CGFloat phase) {
    dash_ = std::move(pattern);
    dashPhase_ = phase;
  }

  // With the current context's fill or stroke colour; nothing without a context.
  void fill() const;
  void stroke() const;
  // Narrows the current context's clip to the path.
  void addClip() const;

 private:
  CGPath path_;
  std::vector<CGFloat> dash_;
  CGFloat dashPhase_ = 0;
};

// Colours the current context fills and strokes with, as UIColor's setFill and setStroke do.
void setFill(const UIColor& color);
void setStroke(const UIColor& color);

}  // namespace platform
