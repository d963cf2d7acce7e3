#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/view.h"

namespace app {

// The app's view styling. Corner radii given as integers are points.

// Turns clipping off, sets the shadow, and moves the view's background colour to its layer (so
// the shadow is not clipped by the view's own background drawing).
void addShadow(platform::UIView& view, const platform::UIColor& color, platform::CGFloat offsetWidth,
               platform::CGFloat offsetHeight, platform::CGFloat radius, float opacity);
// A dark grey shadow straight below; clipping and background are left alone.
void addDarkGrayShadow(platform::UIView& view, float opacity, platform::CGFloat radius);

// Corner radius, a 1-point border of the colour, clipping on.
void setCornerRadiusWithBorder(platform::UIView& view, int cornerRadius, const platform::UIColor& color);
void setWhiteBorder(platform::UIView& view, int cornerRadius);
void setBlackBorder(platform::UIView& view, int cornerRadius);
void setBorder(platform::UIView& view, int cornerRadius, const platform::UIColor& borderColor,
               platform::CGFloat borderWidth);
void setColoredBorder(platform::UIView& view, int cornerRadius, const platform::UIColor& borderColor);
// Keeps a field's text clear of its left border by `width` points.
void padLeft(platform::UITextField& field, platform::CGFloat width = 10);

// Rounded, white 1-point border, with the background and the normal-state title colour.
void styleButton(platform::UIButton& button, int cornerRadius, const platform::UIColor& backgroundColor,
                 const platform::UIColor& titleColor);
void styleButtonWithBorder(platform::UIButton& button, int cornerRadius,
                           const platform::UIColor& backgroundColor,
                           const platform::UIColor& titleColor, const platform::UIColor& borderColor);

// A Next button that waits for an answer: the app's cyan when it can be tapped; light grey with a
// navy title when not, so that its word still reads.
void setNextEnabled(platform::UIButton& nextBtn, bool enabled);

// Masks the layer to the current bounds rounded at the corners (UIRectCorner bits). The mask is
// made once and does not follow later size changes.
void roundCorners(platform::UIView& view, std::uint32_t corners, platform::CGFloat radius);

// White text and a white placeholder of the given text.
void setWhitePlaceholder(platform::UITextField& field, const std::string& placeholder);

}  // namespace app
