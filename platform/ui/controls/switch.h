#pragma once

#include <optional>

#include "platform/ui/controls/control.h"

namespace platform {

// An on/off switch. `setOn` in code sends nothing; a user's toggle flips it and sends
// value-changed once.
class UISwitch : public UIControl {
 public:
  UISwitch() : UISwitch(CGRect::zero()) {}
  explicit UISwitch(CGRect frame);

  bool isOn() const { return on_; }
  void setOn(bool on, bool animated = false);
  std::optional<UIColor> onTintColor;
  std::optional<UIColor> thumbTintColor;

  void simulateToggle();
  // Tapping a switch toggles it.
  void simulateTap() override { simulateToggle(); }
  CGSize intrinsicContentSize() const override { return {51, 31}; }

 private:
  bool on_ = false;
};

}  // namespace platform
