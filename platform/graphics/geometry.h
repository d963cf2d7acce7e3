/*
 * Plain value types for points, sizes, insets and rectangles, in double coordinates and all zero
 * by default. A rectangle stores its origin and size just as given; the accessors derive the edges
 * from them, and the set operations build on those edges. Code that reads origin or size directly
 * has to allow for a negative size itself.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

using CGFloat = double;

struct CGPoint {
  CGFloat x = 0;
  CGFloat y = 0;

  static constexpr CGPoint zero() { return {}; }
  constexpr bool operator==(const CGPoint&) const = default;
};

struct CGSize {
  CGFloat width = 0;
  CGFloat height = 0;

  static constexpr CGSize zero() { return {}; }
  constexpr bool operator==(const CGSize&) const = default;
};

struct UIEdgeInsets {
  CGFloat top = 0;
  CGFloat left = 0;
  CGFloat bottom = 0;
  CGFloat right = 0;

  static constexpr UIEdgeInsets zero() { return {}; }
  constexpr bool operator==(const UIEdgeInsets&) const = default;
};

// A rectangle whose size may be negative, as the platform allows; the min/max accessors and the
// set operations read it standardised.
struct CGRect {
  // Not always the smallest corner: {10, 0, -4, 5} has origin.x 10, but minX() is 6 and maxX() is
  // 10.
  CGPoint origin;
  CGSize size;

  constexpr CGRect() = default;
  constexpr CGRect(CGPoint origin, CGSize size) : origin(origin), size(size) {}
  constexpr CGRect(CGFloat x, CGFloat y, CGFloat width, CGFloat height)
      : origin{x, y}, size{width, height} {}

  static constexpr CGRect zero() { return {}; }

  // The extent without its sign, so it differs from size.width when that is negative.
  CGFloat width() const { return std::abs(size.width); }
  CGFloat height() const { return std::abs(size.height); }
  CGFloat minX() const { return std::min(origin.x, origin.x + size.width); }
  CGFloat maxX() const { return std::max(origin.x, origin.x + size.width); }
  CGFloat midX() const { return (minX() + maxX()) / 2; }
  CGFloat minY() const { return std::min(origin.y, origin.y + size.height); }
  CGFloat maxY() const { return std::max(origin.y, origin.y + size.height); }
  CGFloat midY() const { return (minY() + maxY()) / 2; }
  CGPoint center() const { return {midX(), midY()}; }

  // Only an exact zero counts as empty; a negative size still covers an area.
  bool isEmpty() const { return size.width == 0 || size.height == 0; }
  CGRect standardized() const { return {minX(), minY(), width(), height()}; }
  bool contains(CGPoint point) const;
  bool contains(const CGRect& other) const;
  bool intersects(const CGRect& other) const;
  // An empty rectangle at the origin when the two do not meet.
  CGRect intersection(const CGRect& other) const;
  CGRect unionWith(const CGRect& other) const;
  CGRect insetBy(CGFloat dx, CGFloat dy) const;
  CGRect inset(const UIEdgeInsets& insets) const;
  CGRect offsetBy(CGFloat dx, CGFloat dy) const;

  // Compares the stored fields, so {10, 0, -4, 5} and {6, 0, 4, 5} are unequal though they cover
  // the same area. Standardise both first to compare areas.
  constexpr bool operator==(const CGRect&) const = default;
};

}  // namespace platform
