#pragma once

#include <memory>
#include <string>

#include "platform/graphics/geometry.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/view_controller.h"

namespace app {

// The plain views a scene builder places, each findable by its identifier.

// A custom button with a white title.
std::shared_ptr<platform::UIButton> makeButton(platform::CGRect frame, const std::string& title,
                                               const std::string& identifier);
// A label that wraps its text over as many lines as its frame holds.
std::shared_ptr<platform::UILabel> makeLabel(platform::CGRect frame, const std::string& text,
                                             const std::string& identifier);

// One character of a code or passcode: centred white text, the number pad, the empty text.
std::shared_ptr<platform::UITextField> makeDigitField(platform::CGRect frame, const std::string& identifier);

// The one back button: "Back" ("backBtn") at the top left, white on the dark bands and dark
// screens, or in `titleColor` on a light one. Where it sits and what it does are the caller's.
std::shared_ptr<platform::UIButton> makeBackButton(const platform::UIColor& titleColor = platform::UIColor::white());

// The back button placed on the screen's view, popping the screen off its navigation stack: how a
// participant leaves a step of the sign-in road.
std::shared_ptr<platform::UIButton> addBackButton(const std::shared_ptr<platform::UIViewController>& screen);

}  // namespace app
