#pragma once

#include "platform/graphics/geometry.h"

namespace platform {

// The device's screen, as `Device::current()` describes it.
class UIScreen {
 public:
  static UIScreen& main();

  CGRect bounds() const;
  CGFloat scale() const;
  // The status bar and home indicator, which full-screen windows leave as their safe area.
  UIEdgeInsets safeAreaInsets() const;

 private:
  UIScreen() = default;
};

}  // namespace platform
