#include "platform/ui/controls/switch.h"
#include "platform/ui/rendering/shape_drawing.h"
#include "platform/ui/rendering/view_content.h"

namespace platform {

namespace {
// The thumb keeps this far from the track's edge.
constexpr CGFloat kThumbInset = 2;
}  // namespace

void drawSwitch(const UISwitch& toggle, CGContext& context, const CGRect& bounds) {
  const CGFloat radius = bounds.size.height / 2;
  if (toggle.isOn()) {
    fillRoundedRect(context, bounds, radius, toggle.onTintColor.value_or(UIColor::systemGreen()));
  } else {
    fillRoundedRect(context, bounds, radius, UIColor::systemGray5());
    strokeRoundedRect(context, bounds, radius, UIColor::systemGray4(), 1);
  }
  const CGFloat diameter = bounds.size.height - 2 * kThumbInset;
  const CGFloat x = toggle.isOn() ? bounds.maxX() - kThumbInset - diameter : bounds.minX() + kThumbInset;
  const CGRect thumb{x, bounds.minY() + kThumbInset, diameter, diameter};
  fillRoundedRect(context, thumb, diameter / 2, toggle.thumbTintColor.value_or(UIColor::white()));
  strokeRoundedRect(context, thumb, diameter / 2, UIColor::systemGray4(), 0.5);
}

}  // namespace platform
