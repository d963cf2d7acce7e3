/*
 * Composes, inverts and applies 2D affine matrices. The translating, scaling and rotating helpers
 * go through concatenating with the new step on the left, so that step acts on a point before the
 * existing transform does. Points take the translation and sizes leave it out, while a rectangle
 * goes corner by corner through the point version.
 */
#include "platform/graphics/affine_transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

CGAffineTransform CGAffineTransform::rotation(CGFloat radians) {
  const CGFloat cosine = std::cos(radians);
  const CGFloat sine = std::sin(radians);
  return {cosine, sine, -sine, cosine, 0, 0};
}

// Order matters: scale(2, 2) followed by translation(10, 0) takes x = 1 to 12, while scale(2,
// 2).translatedBy(10, 0) moves first and gives 22.
CGAffineTransform CGAffineTransform::concatenating(const CGAffineTransform& o) const {
  return {a * o.a + b * o.c,        a * o.b + b * o.d,        c * o.a + d * o.c,
          c * o.b + d * o.d,        tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

CGAffineTransform CGAffineTransform::translatedBy(CGFloat x, CGFloat y) const {
  return translation(x, y).concatenating(*this);
}

CGAffineTransform CGAffineTransform::scaledBy(CGFloat sx, CGFloat sy) const {
  return scale(sx, sy).concatenating(*this);
}

CGAffineTransform CGAffineTransform::rotated(CGFloat radians) const {
  return rotation(radians).concatenating(*this);
}

CGAffineTransform CGAffineTransform::inverted() const {
  const CGFloat determinant = a * d - b * c;
  if (determinant == 0) return *this;
  return {d / determinant,
          -b / determinant,
          -c / determinant,
          a / determinant,
          (c * ty - d * tx) / determinant,
          (b * tx - a * ty) / determinant};
}

CGPoint CGAffineTransform::apply(CGPoint p) const {
  return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

CGSize CGAffineTransform::apply(CGSize s) const {
  return {a * s.width + c * s.height, b * s.width + d * s.height};
}

// A rotation or a negative scale can make a different corner the extreme one, so all four are
// compared. A quarter turn of the rectangle 2 wide and 1 high at the origin gives x from -1 to 0
// and y from 0 to 2.
CGRect CGAffineTransform::apply(const CGRect& rect) const {
  const CGPoint corners[] = {apply(CGPoint{rect.minX(), rect.minY()}),
                             apply(CGPoint{rect.maxX(), rect.minY()}),
                             apply(CGPoint{rect.minX(), rect.maxY()}),
                             apply(CGPoint{rect.maxX(), rect.maxY()})};
  CGFloat left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
  for (const CGPoint& corner : corners) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    top = std::min(top, corner.y);
    bottom = std::max(bottom, corner.y);
  }
  return {left, top, right - left, bottom - top};
}

}  // namespace platform
