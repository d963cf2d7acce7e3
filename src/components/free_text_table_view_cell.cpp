/*
 * Builds a row with one bordered date field, where each attempt to edit the field is refused and
 * passed to the owner as a request for its date picker.
 */
#include "src/components/free_text_table_view_cell.h"

#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

FreeTextTableViewCell::FreeTextTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)), dateField(std::make_shared<platform::UITextField>()) {
  setFrame(platform::CGRect{0, 0, 390, 80});
  dateField->setAccessibilityIdentifier("dateField");
  padLeft(*dateField);
  contentView()->addSubview(dateField);
}

void FreeTextTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  // A constructor cannot share ownership of the object it is still building, so the delegate is
  // set here.
  dateField->delegate = std::static_pointer_cast<platform::UITextFieldDelegate>(sharedAs<FreeTextTableViewCell>());
  setBlackBorder(*dateField, 8);
  dateField->setFont(screenFont("Roboto-Regular", 17));
}

void FreeTextTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  dateField->setFrame(contentView()->bounds().insetBy(16, 12));
}

void FreeTextTableViewCell::openDatePicker() {
  if (auto owner = delegate.lock()) owner->showDatePicker(*this, "open");
}

bool FreeTextTableViewCell::textFieldShouldBeginEditing(platform::UITextField&) {
  openDatePicker();
  // Refusing the edit keeps the keyboard away, even when no owner is left to show a picker.
  return false;
}

}  // namespace app
