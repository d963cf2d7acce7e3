#pragma once

#include <array>

#include "platform/ui/view.h"
#include "src/components/rk_range.h"

namespace app {

enum class RKRangePointerShape { triangle = 0, square = 1 };

// The pointer strip: a small triangle pointing at the ruler's centre line. Redrawn whenever its
// bounds change.
class RKRangePointerView : public platform::UIView {
 public:
  RKRangePointerView() : RKRangePointerView(platform::CGRect::zero()) {}
  explicit RKRangePointerView(platform::CGRect frame);

  // Kept for the owner; the drawing is always a triangle.
  RKRangePointerShape shape = RKRangePointerShape::triangle;
  // Gap between the triangle and the edges.
  platform::CGFloat sideOffset = 1;
  platform::UIColor fillColor = platform::UIColor::white();
  platform::UIColor lineColor = platform::UIColor::white();
  RKLayerDirection direction = RKLayerDirection::horizontal;
  // The triangle's base is radius x sqrt(3).
  platform::CGFloat radius = 6;

  // The triangle's three corners: tip first.
  std::array<platform::CGPoint, 3> triangle() const;
  void draw(platform::CGRect rect) override;
};

}  // namespace app
