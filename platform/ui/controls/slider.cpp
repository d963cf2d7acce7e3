#include "platform/ui/controls/slider.h"

#include <algorithm>

namespace platform {

void UISlider::setValue(float value, bool) { value_ = std::clamp(value, minimum_, maximum_); }

void UISlider::setMinimumValue(float minimum) {
  minimum_ = minimum;
  maximum_ = std::max(maximum_, minimum);
  setValue(value_);
}

void UISlider::setMaximumValue(float maximum) {
  maximum_ = maximum;
  minimum_ = std::min(minimum_, maximum);
  setValue(value_);
}

void UISlider::setThumbImage(std::shared_ptr<UIImage> image, std::uint32_t state) {
  if (image) {
    thumbImages_[state] = std::move(image);
  } else {
    thumbImages_.erase(state);
  }
}

std::shared_ptr<UIImage> UISlider::thumbImage(std::uint32_t state) const {
  if (auto found = thumbImages_.find(state); found != thumbImages_.end()) return found->second;
  if (auto found = thumbImages_.find(UIControlStateNormal); found != thumbImages_.end()) return found->second;
  return nullptr;
}

void UISlider::simulateSlide(float value) {
  if (!acceptsTouches()) return;
  const float before = value_;
  sendActions(UIControlEventTouchDown);
  setValue(value);
  if (value_ != before) sendActions(UIControlEventValueChanged);
  sendActions(UIControlEventTouchUpInside);
}

}  // namespace platform
