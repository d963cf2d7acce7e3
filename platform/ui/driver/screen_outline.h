#pragma once

#include <string>

#include "platform/ui/driver/screen_driver.h"

namespace platform {

// The visible screen as an indented text outline, back to front: each screen by its class name
// and title, then the labels, buttons, fields, rows and other views a participant can see with
// their texts and accessibility identifiers ("#id"); an alert comes last, as it is on top.
std::string screenOutline(const ScreenDriver& driver);

}  // namespace platform
