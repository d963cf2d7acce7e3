#pragma once

#include <vector>

#include "platform/graphics/geometry.h"

namespace platform {

class UIAlertController;

// Where an alert's parts lie in the screen it covers: a box in the middle (an action sheet's at
// the bottom) with the title, the message, the text fields and the buttons from top to bottom;
// two buttons that fit sit side by side.
struct AlertLayout {
  CGRect box;
  CGRect title;
  CGRect message;
  std::vector<CGRect> fields;
  std::vector<CGRect> buttons;
  bool buttonsSideBySide = false;
};

AlertLayout layoutAlert(const UIAlertController& alert, const CGRect& screen);

// The fonts the alert's title, message and buttons are drawn in.
struct AlertFonts {
  static constexpr CGFloat title = 17;
  static constexpr CGFloat message = 13;
  static constexpr CGFloat button = 17;
};

}  // namespace platform
