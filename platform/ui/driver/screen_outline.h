#pragma once

#include <string>

#include "platform/ui/driver/screen_driver.h"

namespace platform {

// The visible screen as an indented text outline, back to front: each screen by its class name
// and title (with the back button and bar buttons its navigation bar shows, or the tabs of a
// visible tab bar), then the labels, buttons, fields, rows, text layers and other views a
// user can see with their texts and accessibility identifiers ("#id"); an alert comes
// last, as it is on top. It lists what the snapshot draws: views with a size inside the window
// and inside every superview that clips.
std::string screenOutline(const ScreenDriver& driver);

}  // namespace platform
