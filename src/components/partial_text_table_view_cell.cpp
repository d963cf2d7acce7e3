/*
 * Lays out a row with a bordered number field and a caption beside it, and passes the typed text
 * on. The constructor assembles the views, awakeFromNib adds fonts, border and the field's
 * delegate, and layoutSubviews places the parts by fixed widths. Field callbacks copy the text
 * into textFieldStr, and the last one of an edit also tells the owner.
 */
#include "src/components/partial_text_table_view_cell.h"

#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

PartialTextTableViewCell::PartialTextTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)),
      numTimesField(std::make_shared<platform::UITextField>()),
      containerView(std::make_shared<platform::UIView>()),
      timesLLbl(std::make_shared<platform::UILabel>()) {
  setFrame(CGRect{0, 0, 390, 80});
  numTimesField->setAccessibilityIdentifier("numTimesField");
  containerView->addSubview(numTimesField);
  contentView()->addSubview(containerView);
  contentView()->addSubview(timesLLbl);
}

void PartialTextTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  numTimesField->delegate =
      std::static_pointer_cast<platform::UITextFieldDelegate>(sharedAs<PartialTextTableViewCell>());
  numTimesField->setFont(screenFont("Roboto-Regular", 17));
  timesLLbl->setFont(screenFont("Roboto-Regular", 17));
  timesLLbl->setTextColor(appNavy());
  setBlackBorder(*containerView, 8);
}

void PartialTextTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const CGRect row = contentView()->bounds().insetBy(16, 12);
  containerView->setFrame(CGRect{row.origin.x, row.origin.y, 120, row.height()});
  numTimesField->setFrame(containerView->bounds().insetBy(10, 4));
  // The caption starts 12 points after the 120-point box: in a content view 390 wide, the row is
  // 358 wide from x 16, so the caption begins at 148 and is 226 wide.
  timesLLbl->setFrame(CGRect{row.origin.x + 132, row.origin.y, row.width() - 132, row.height()});
}

void PartialTextTableViewCell::textFieldDidChangeSelection(platform::UITextField& field) {
  textFieldStr = field.text().value_or("");
}

void PartialTextTableViewCell::textFieldDidEndEditing(platform::UITextField& field) {
  textFieldStr = field.text().value_or("");
  // The text goes out as typed, empty included; with the owner gone it is kept only in
  // textFieldStr.
  if (auto owner = delegate.lock()) owner->timesDidEndEditing(textFieldStr);
}

}  // namespace app
