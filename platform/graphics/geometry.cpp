/*
 * Works out containment, overlap, union and insets from a rectangle's minimum and maximum edges,
 * so a negative width or height gives the same answer as its standardised twin. Only offsetBy
 * moves the stored origin and leaves the sign of the size alone.
 */
#include "platform/graphics/geometry.h"

namespace platform {

bool CGRect::contains(CGPoint point) const {
  // Half-open: {0, 0, 10, 10} holds (0, 0) but not (10, 10), so neighbours sharing an edge do not
  // both claim a point on it.
  return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

bool CGRect::contains(const CGRect& other) const {
  return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() &&
         other.maxY() <= maxY();
}

bool CGRect::intersects(const CGRect& other) const {
  return !intersection(other).isEmpty();
}

CGRect CGRect::intersection(const CGRect& other) const {
  const CGFloat left = std::max(minX(), other.minX());
  const CGFloat right = std::min(maxX(), other.maxX());
  const CGFloat top = std::max(minY(), other.minY());
  const CGFloat bottom = std::min(maxY(), other.maxY());
  // Rectangles that merely touch count as not meeting, so intersects is false for them too.
  if (right <= left || bottom <= top) return zero();
  return {left, top, right - left, bottom - top};
}

CGRect CGRect::unionWith(const CGRect& other) const {
  // An empty rectangle is left out, as its origin would otherwise stretch the union.
  if (isEmpty()) return other.standardized();
  if (other.isEmpty()) return standardized();
  const CGFloat left = std::min(minX(), other.minX());
  const CGFloat top = std::min(minY(), other.minY());
  return {left, top, std::max(maxX(), other.maxX()) - left, std::max(maxY(), other.maxY()) - top};
}

CGRect CGRect::insetBy(CGFloat dx, CGFloat dy) const {
  const CGRect s = standardized();
  // Not clamped: a width of 10 inset by 6 becomes -2.
  return {s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy};
}

CGRect CGRect::inset(const UIEdgeInsets& insets) const {
  const CGRect s = standardized();
  return {s.origin.x + insets.left, s.origin.y + insets.top,
          s.size.width - insets.left - insets.right, s.size.height - insets.top - insets.bottom};
}

CGRect CGRect::offsetBy(CGFloat dx, CGFloat dy) const {
  return {origin.x + dx, origin.y + dy, size.width, size.height};
}

}  // namespace platform
