#include "platform/ui/controls/switch.h"

namespace platform {

// A switch keeps its own size whatever frame it is given, as on the phone.
UISwitch::UISwitch(CGRect frame) : UIControl(CGRect{frame.origin, {51, 31}}) {}

void UISwitch::setOn(bool on, bool) { on_ = on; }

void UISwitch::simulateToggle() {
  if (!acceptsTouches()) return;
  on_ = !on_;
  sendActions(UIControlEventValueChanged);
}

}  // namespace platform
