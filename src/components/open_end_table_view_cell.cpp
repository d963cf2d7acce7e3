/*
 * Runs a table cell whose bordered box holds an editable field and a read-only text view laid over
 * each other. The constructor builds the view tree, awakeFromNib styles it and makes the cell the
 * field's delegate, and each layout pass sizes the box before refitting the placeholder. Typing is
 * mirrored into textFieldStr; the end of editing hands that text to the cell's own delegate, or
 * refuses it with an alert.
 */
#include "src/components/open_end_table_view_cell.h"

#include "src/base/alerts.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"
#include "src/components/percent_answer.h"

namespace app {

using platform::CGRect;

OpenEndTableViewCell::OpenEndTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)),
      blankView(std::make_shared<platform::UIView>()),
      blankTextField(std::make_shared<platform::UITextField>()),
      emailTextView(std::make_shared<platform::UITextView>()) {
  setFrame(CGRect{0, 0, 390, 80});
  blankTextField->setAccessibilityIdentifier("blankTextField");
  emailTextView->isEditable = false;
  blankView->addSubview(blankTextField);
  blankView->addSubview(emailTextView);
  contentView()->addSubview(blankView);
}

void OpenEndTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  // Set here and not in the constructor, since no shared pointer to the cell can be had while it
  // is still being constructed.
  blankTextField->delegate = std::static_pointer_cast<platform::UITextFieldDelegate>(sharedAs<OpenEndTableViewCell>());
  blankTextField->setFont(screenFont("Roboto-Regular", 17));
  blankTextField->setPlaceholder(placeholder);
  setBlackBorder(*blankView, 8);
  emailTextView->setFont(screenFont("Roboto-Regular", 17));
  emailTextView->textColor = appNavy();
}

void OpenEndTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  blankView->setFrame(contentView()->bounds().insetBy(16, 10));
  blankTextField->setFrame(blankView->bounds().insetBy(10, 4));
  emailTextView->setFrame(blankView->bounds().insetBy(6, 2));
  fitPlaceholder();
}

// A long placeholder (the address's) is drawn smaller until it fits the field, rather than cut.
void OpenEndTableViewCell::fitPlaceholder() {
  const std::optional<std::string> text = blankTextField->placeholder();
  const platform::CGFloat width = blankTextField->placeholderRect(blankTextField->bounds()).width();
  // Without a laid-out width every text would count as too wide and shrink to the smallest size
  // for nothing.
  if (!text || text->empty() || width <= 0) return;
  platform::UIFont font = blankTextField->font();
  // Steps down a point at a time: from 17 points, a text too wide even at 12 ends at 11 and may
  // still not fit.
  while (font.pointSize() > kSmallestPlaceholderSize && font.widthOf(*text) > width) {
    font = font.withSize(font.pointSize() - 1);
  }
  platform::NSTextAttributes look;
  look.font = font;
  blankTextField->setAttributedPlaceholder(platform::NSAttributedString(*text, look));
}

void OpenEndTableViewCell::textFieldDidChangeSelection(platform::UITextField& field) {
  textFieldStr = field.text().value_or("");
}

void OpenEndTableViewCell::textFieldDidEndEditing(platform::UITextField& field) {
  textFieldStr = field.text().value_or("");
  // The placeholder alone marks a percent field, so an owner has to set exactly this text to get
  // the check. "101" is refused but stays in textFieldStr.
  if (field.placeholder() == kPercentPlaceholder && !isAcceptedPercentAnswer(textFieldStr)) {
    showAlert(kPercentAlertTitle, "", "Ok");
    if (auto owner = delegate.lock()) owner->blankTextWasRefused(*this);
    return;
  }
  if (auto owner = delegate.lock()) owner->blankTextDidEndEditing(*this, textFieldStr);
}

}  // namespace app
