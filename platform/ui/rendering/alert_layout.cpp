/*
 * Computes the frames of an alert or action sheet without drawing. A running y stacks title,
 * message, fields and buttons in the box's own space, starting from zero. Its final value is the
 * box's height, and only then can the box be placed and the frames moved onto the screen. Anything
 * new in the stack must therefore come before that move.
 */
#include "platform/ui/rendering/alert_layout.h"

#include <algorithm>

#include "platform/graphics/font.h"
#include "platform/graphics/text_layout.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/screen.h"

namespace platform {

namespace {

constexpr CGFloat kAlertWidth = 270;
constexpr CGFloat kSheetMargin = 8;
constexpr CGFloat kPadding = 16;
constexpr CGFloat kTextGap = 4;
constexpr CGFloat kFieldHeight = 28;
constexpr CGFloat kFieldGap = 8;
constexpr CGFloat kButtonHeight = 44;

// Missing and empty text both measure 0, and the caller then adds no gap for them either.
CGFloat textHeight(const std::optional<std::string>& text, const UIFont& font, CGFloat width) {
  return text && !text->empty() ? measureText(*text, font, width, 0).height : 0;
}

}  // namespace

AlertLayout layoutAlert(const UIAlertController& alert, const CGRect& screen) {
  const bool sheet = alert.preferredStyle() == UIAlertController::Style::actionSheet;
  // On a screen 390 wide a sheet takes 374 and an alert 270; a screen narrower than 270 narrows
  // the alert with it.
  const CGFloat width = sheet ? screen.size.width - 2 * kSheetMargin : std::min(kAlertWidth, screen.size.width);
  const CGFloat textWidth = width - 2 * kPadding;
  AlertLayout layout;
  CGFloat y = kPadding;
  const CGFloat titleHeight = textHeight(alert.title(), UIFont::boldSystemFont(AlertFonts::title), textWidth);
  layout.title = {kPadding, y, textWidth, titleHeight};
  if (titleHeight > 0) y += titleHeight + kTextGap;
  const CGFloat messageHeight = textHeight(alert.message(), UIFont::systemFont(AlertFonts::message), textWidth);
  layout.message = {kPadding, y, textWidth, messageHeight};
  if (messageHeight > 0) y += messageHeight + kTextGap;
  for (std::size_t i = 0; i < alert.textFields().size(); ++i) {
    y += kFieldGap;
    layout.fields.push_back({kPadding, y, textWidth, kFieldHeight});
    y += kFieldHeight;
  }
  // Without a title, a message or a field the buttons start at the top: no empty header.
  const bool hasText = titleHeight > 0 || messageHeight > 0 || !alert.textFields().empty();
  // Takes back the gap added after the last text. A title 20 high ends at 36 and moves y to 40, so
  // the buttons start at 52, a full padding below it.
  y = hasText ? y + kPadding - kTextGap : 0;

  const auto& actions = alert.actions();
  // Measured in bold because either button may be drawn bold.
  const UIFont buttonFont = UIFont::boldSystemFont(AlertFonts::button);
  layout.buttonsSideBySide = !sheet && actions.size() == 2 &&
                             std::all_of(actions.begin(), actions.end(), [&](const auto& action) {
                               // In a box 270 wide each title may take 135 - 16 = 119 points,
                               // which is also the width the drawing truncates to. One longer
                               // title stacks both buttons.
                               return buttonFont.widthOf(action->title().value_or("")) <= width / 2 - kPadding;
                             });
  if (layout.buttonsSideBySide) {
    layout.buttons = {{0, y, width / 2, kButtonHeight}, {width / 2, y, width / 2, kButtonHeight}};
    y += kButtonHeight;
  } else {
    for (std::size_t i = 0; i < actions.size(); ++i) {
      layout.buttons.push_back({0, y, width, kButtonHeight});
      y += kButtonHeight;
    }
  }

  // Everything so far lies in the box's space; move it onto the screen.
  const CGFloat bottomInset = UIScreen::main().safeAreaInsets().bottom;
  const CGFloat left = screen.midX() - width / 2;
  // On a screen 844 high with a bottom inset of 34, a sheet 200 high starts at 844 - 34 - 8 - 200
  // = 602.
  const CGFloat top = sheet ? screen.maxY() - bottomInset - kSheetMargin - y : screen.midY() - y / 2;
  layout.box = {left, top, width, y};
  // Adds the box's origin to a frame, so it must run exactly once for each of them.
  auto place = [&](CGRect& rect) { rect = {rect.minX() + left, rect.minY() + top, rect.size.width, rect.size.height}; };
  place(layout.title);
  place(layout.message);
  for (auto& rect : layout.fields) place(rect);
  for (auto& rect : layout.buttons) place(rect);
  return layout;
}

}  // namespace platform
