#pragma once

#include "platform/graphics/geometry.h"

namespace platform {

// The 2D affine matrix [a b 0; c d 0; tx ty 1], applied to row vectors as the platform does.
struct CGAffineTransform {
  CGFloat a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr CGAffineTransform identity() { return {}; }
  static CGAffineTransform translation(CGFloat tx, CGFloat ty) { return {1, 0, 0, 1, tx, ty}; }
  static CGAffineTransform scale(CGFloat sx, CGFloat sy) { return {sx, 0, 0, sy, 0, 0}; }
  static CGAffineTransform rotation(CGFloat radians);

  bool isIdentity() const { return *this == identity(); }
  // This transform followed by `other`.
  CGAffineTransform concatenating(const CGAffineTransform& other) const;
  CGAffineTransform translatedBy(CGFloat x, CGFloat y) const;
  CGAffineTransform scaledBy(CGFloat sx, CGFloat sy) const;
  CGAffineTransform rotated(CGFloat radians) const;
  // A matrix that cannot be inverted is answered unchanged, as the platform does.
  CGAffineTransform inverted() const;
  CGPoint apply(CGPoint point) const;
  CGSize apply(CGSize size) const;
  // The bounding box of the transformed rectangle.
  CGRect apply(const CGRect& rect) const;

  constexpr bool operator==(const CGAffineTransform&) const = default;
};

}  // namespace platform
