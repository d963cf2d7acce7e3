/*
 * A table cell that pairs a free text field with a drop-down for its unit. Typing keeps
 * textFieldStr in step with the field, and the end of editing reports that text to the delegate. A
 * tap on the drop-down asks the delegate to show its options, but only once the field holds
 * something. The delegate is held weakly, so with no owner left the text is still stored and
 * nothing is reported.
 */
#include "src/components/text_opt_table_view_cell.h"

#include "platform/graphics/image.h"
#include "src/base/alerts.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"
#include "src/components/frequency_table_view_cell.h"

namespace app {

using platform::CGRect;

TextOptTableViewCell::TextOptTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)),
      unitField(std::make_shared<platform::UITextField>()),
      containerView(std::make_shared<platform::UIView>()),
      dropdownBtn(std::make_shared<platform::UIButton>()),
      downArrImgView(std::make_shared<platform::UIImageView>()),
      freeField(std::make_shared<platform::UITextField>()),
      dropDownLbl(std::make_shared<platform::UILabel>()) {
  setFrame(CGRect{0, 0, 390, 80});
  downArrImgView->setImage(platform::UIImage::named("drop-down-arrow"));
  freeField->setAccessibilityIdentifier("freeField");
  dropdownBtn->setAccessibilityIdentifier("dropdownBtn");
  unitField->setHidden(true);
  // The button goes in last so that it lies above the label and arrow and takes the taps on them.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           freeField, unitField, dropDownLbl, downArrImgView, dropdownBtn}) {
    containerView->addSubview(child);
  }
  contentView()->addSubview(containerView);
}

void TextOptTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  // Needs a shared pointer to the cell, which does not exist yet while the constructor runs.
  auto self = sharedAs<TextOptTableViewCell>();
  freeField->delegate = std::static_pointer_cast<platform::UITextFieldDelegate>(self);
  freeField->setFont(screenFont("Roboto-Regular", 17));
  setBlackBorder(*containerView, 8);
  dropDownLbl->setFont(screenFont("Roboto-Regular", 17));
  dropDownLbl->setTextColor(appNavy());
  dropdownBtn->addTarget(self, &TextOptTableViewCell::openPicker, platform::UIControlEventTouchUpInside);
}

void TextOptTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  containerView->setFrame(contentView()->bounds().insetBy(16, 12));
  const CGRect box = containerView->bounds();
  // For a 390 by 80 content view the box is 358 by 56 and half is 179: the field is 159 wide, the
  // label spans 179 to 322 and the arrow starts at 330, 20 down.
  const platform::CGFloat half = box.width() / 2;
  freeField->setFrame(CGRect{10, 0, half - 20, box.height()});
  dropDownLbl->setFrame(CGRect{half, 0, half - 36, box.height()});
  downArrImgView->setFrame(CGRect{box.width() - 28, (box.height() - 16) / 2, 16, 16});
  dropdownBtn->setFrame(CGRect{half, 0, half, box.height()});
}

void TextOptTableViewCell::textFieldDidChangeSelection(platform::UITextField& field) {
  textFieldStr = field.text().value_or("");
}

void TextOptTableViewCell::textFieldDidEndEditing(platform::UITextField& field) {
  textFieldStr = field.text().value_or("");
  if (auto owner = delegate.lock()) owner->valueDidEndEditing(*this, textFieldStr);
}

void TextOptTableViewCell::openPicker() {
  // A missing text counts as empty, but a single space passes as a value.
  if (freeField->text().value_or("").empty()) return showAlert(kValueBeforeUnitTitle, "", "OK");
  if (auto owner = delegate.lock()) owner->showUnitOptions(*this, "open");
}

}  // namespace app
