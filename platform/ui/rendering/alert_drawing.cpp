/*
 * Paints an alert over the area it covers: a dimming layer, the rounded box, then the texts, field
 * frames and buttons. The positions come from layoutAlert in the same coordinates as the bounds,
 * so this code only chooses fonts and colours and adds separators. Both sides take their font
 * sizes from AlertFonts, which keeps the measured heights in step with the drawn text.
 */
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/rendering/alert_layout.h"
#include "platform/ui/rendering/shape_drawing.h"
#include "platform/ui/rendering/text_drawing.h"
#include "platform/ui/rendering/view_content.h"

namespace platform {

namespace {

constexpr CGFloat kCornerRadius = 14;

// The order of the tests sets the priority: a disabled action is grey even if it has its own
// colour, and its own colour outranks the destructive red.
UIColor buttonColor(const UIAlertAction& action, const UIColor& tint) {
  if (!action.isEnabled) return UIColor::systemGray();
  if (action.titleTextColor) return *action.titleTextColor;
  return action.style() == UIAlertAction::Style::destructive ? UIColor::systemRed() : tint;
}

}  // namespace

void drawAlert(const UIAlertController& alert, CGContext& context, const CGRect& bounds) {
  context.setFillColor(UIColor::white(0, 0.4));
  context.fill(bounds);
  const AlertLayout layout = layoutAlert(alert, bounds);
  fillRoundedRect(context, layout.box, kCornerRadius, UIColor::white(0.97, 1));
  if (alert.title()) {
    drawWrappedText(*alert.title(), UIFont::boldSystemFont(AlertFonts::title), UIColor::label(),
                    NSTextAlignment::center, layout.title, context);
  }
  if (alert.message()) {
    drawWrappedText(*alert.message(), UIFont::systemFont(AlertFonts::message), UIColor::label(),
                    NSTextAlignment::center, layout.message, context);
  }
  // The fields draw their own text over these frames.
  for (const CGRect& field : layout.fields) {
    fillRoundedRect(context, field, 5, UIColor::white());
    strokeRoundedRect(context, field, 5, UIColor::systemGray4(), 1);
  }
  // Asking for the view only if it is loaded keeps drawing from loading it.
  const UIColor tint = alert.viewIfLoaded() ? alert.viewIfLoaded()->tintColor() : UIColor::systemBlue();
  const auto& actions = alert.actions();
  for (std::size_t i = 0; i < actions.size() && i < layout.buttons.size(); ++i) {
    const UIAlertAction& action = *actions[i];
    const CGRect& box = layout.buttons[i];
    // In an alert without text or fields the first button starts at the box's upper edge and gets
    // no line there.
    if (box.minY() > layout.box.minY()) {
      strokeLine(context, {box.minX(), box.minY()}, {box.maxX(), box.minY()}, UIColor::separator(), 0.5);
    }
    // The second button of a pair draws the divider along its left edge.
    if (layout.buttonsSideBySide && i == 1) {
      strokeLine(context, {box.minX(), box.minY()}, {box.minX(), box.maxY()}, UIColor::separator(), 0.5);
    }
    const bool bold = action.style() == UIAlertAction::Style::cancel || actions[i] == alert.preferredAction;
    const UIFont font = bold ? UIFont::boldSystemFont(AlertFonts::button) : UIFont::systemFont(AlertFonts::button);
    // The title is centred, so the 16 points leave at least 8 free on each side.
    drawLines({truncatedToFit(action.title().value_or(""), font, box.size.width - 16)}, font,
              buttonColor(action, tint), NSTextAlignment::center, box, context);
  }
}

}  // namespace platform
