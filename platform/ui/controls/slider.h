#pragma once

#include <map>
#include <memory>
#include <optional>

#include "platform/graphics/image.h"
#include "platform/ui/controls/control.h"

namespace platform {

// A value between a minimum and a maximum; the value always lies in that range, and moving a
// bound moves the value with it. Setting it in code sends nothing; a user's slide sends
// value-changed once when the value moved (during the drag when continuous, at its end otherwise:
// either way once per slide here).
class UISlider : public UIControl {
 public:
  UISlider() : UISlider(CGRect::zero()) {}
  explicit UISlider(CGRect frame) : UIControl(frame) {}

  float value() const { return value_; }
  void setValue(float value, bool animated = false);
  float minimumValue() const { return minimum_; }
  // A minimum above the maximum raises the maximum to it.
  void setMinimumValue(float minimum);
  float maximumValue() const { return maximum_; }
  // A maximum below the minimum lowers the minimum to it.
  void setMaximumValue(float maximum);
  bool isContinuous = true;

  std::optional<UIColor> minimumTrackTintColor;
  std::optional<UIColor> maximumTrackTintColor;
  std::optional<UIColor> thumbTintColor;
  // None falls back to the normal state's image, then to the platform's own thumb.
  void setThumbImage(std::shared_ptr<UIImage> image, std::uint32_t state);
  std::shared_ptr<UIImage> thumbImage(std::uint32_t state) const;
  std::shared_ptr<UIImage> currentThumbImage() const { return thumbImage(state()); }

  // A user drags the thumb to `value` (clamped): touch down, value changed, touch up.
  void simulateSlide(float value);
  CGSize intrinsicContentSize() const override { return {noIntrinsicMetric, 31}; }

 private:
  float value_ = 0;
  float minimum_ = 0;
  float maximum_ = 1;
  std::map<std::uint32_t, std::shared_ptr<UIImage>> thumbImages_;
};

}  // namespace platform
