#include <algorithm>

#include "platform/ui/controls/slider.h"
#include "platform/ui/rendering/shape_drawing.h"
#include "platform/ui/rendering/view_content.h"

namespace platform {

namespace {
constexpr CGFloat kSliderTrackHeight = 4;
constexpr CGFloat kThumbDiameter = 28;
}  // namespace

void drawSlider(const UISlider& slider, CGContext& context, const CGRect& bounds) {
  const float span = slider.maximumValue() - slider.minimumValue();
  const CGFloat fraction = span > 0 ? std::clamp((slider.value() - slider.minimumValue()) / span, 0.0f, 1.0f) : 0;
  auto image = slider.currentThumbImage();
  // The standard thumb keeps inside a slider thinner than itself, as a scroll strip is.
  const CGFloat diameter = std::min(kThumbDiameter, bounds.size.height);
  const CGSize thumb = image ? image->size() : CGSize{diameter, diameter};
  // The thumb's centre travels between half a thumb from either end.
  const CGFloat start = bounds.minX() + thumb.width / 2;
  const CGFloat travel = std::max(0.0, bounds.size.width - thumb.width);
  const CGFloat centreX = start + fraction * travel;
  const CGFloat trackTop = bounds.midY() - kSliderTrackHeight / 2;
  const CGFloat trackRadius = kSliderTrackHeight / 2;
  fillRoundedRect(context, {bounds.minX(), trackTop, bounds.size.width, kSliderTrackHeight}, trackRadius,
                  slider.maximumTrackTintColor.value_or(UIColor::systemGray4()));
  fillRoundedRect(context, {bounds.minX(), trackTop, centreX - bounds.minX(), kSliderTrackHeight}, trackRadius,
                  slider.minimumTrackTintColor.value_or(slider.tintColor()));
  const CGRect thumbBox{centreX - thumb.width / 2, bounds.midY() - thumb.height / 2, thumb.width, thumb.height};
  if (image) {
    drawImageFitting(*image, thumbBox, context);
    return;
  }
  fillRoundedRect(context, thumbBox, diameter / 2, slider.thumbTintColor.value_or(UIColor::white()));
  strokeRoundedRect(context, thumbBox, diameter / 2, UIColor::systemGray4(), 0.5);
}

}  // namespace platform
