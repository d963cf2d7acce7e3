/*
 * Lays out a choice row with a label above a text field that stays hidden at height 0 until
 * showOtherTextField opens it. The base cell builds the views and sets their frames; the two
 * subclasses add their label styling, a tick image in one of them, and the reporting of typed text
 * to their delegate. awakeFromNib must run before typing can reach a cell, since it makes the cell
 * its field's delegate. Each text callback first copies the field into textFieldStr, then reports
 * to an owner that may be gone.
 */
#include "src/components/free_text_choice_cells.h"

#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

namespace {

constexpr platform::CGFloat kLabelHeight = 44;

}  // namespace

FreeTextChoiceCell::FreeTextChoiceCell(Style style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)),
      mainView(std::make_shared<platform::UIView>()),
      optionLbl(std::make_shared<platform::UILabel>()),
      blankTextField(std::make_shared<platform::UITextField>()) {
  setFrame(CGRect{0, 0, 390, 64});
  optionLbl->setNumberOfLines(2);
  blankTextField->setAccessibilityIdentifier("blankTextField");
  blankTextField->borderStyle = platform::UITextBorderStyle::roundedRect;
  blankTextField->setHidden(true);
  // Starts at 0, the folded height; layoutSubviews reads this constant when it sets the frames.
  blankFieldHeight = platform::NSLayoutConstraint::make(blankTextField, platform::NSLayoutConstraint::Attribute::height,
                                                        platform::NSLayoutConstraint::Relation::equal, nullptr,
                                                        platform::NSLayoutConstraint::Attribute::notAnAttribute, 1, 0);
  mainView->addSubview(optionLbl);
  mainView->addSubview(blankTextField);
  contentView()->addSubview(mainView);
}

void FreeTextChoiceCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  // Set here and not in the constructor, where no shared pointer to the cell exists yet.
  blankTextField->delegate = std::static_pointer_cast<platform::UITextFieldDelegate>(sharedAs<FreeTextChoiceCell>());
  blankTextField->setFont(screenFont("Roboto-Regular", 17));
  setWhiteBorder(*mainView, 8);
  mainView->setBackgroundColor(appLightGray());
}

void FreeTextChoiceCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  mainView->setFrame(contentView()->bounds().insetBy(16, 5));
  const CGRect card = mainView->bounds();
  const platform::CGFloat fieldHeight = blankFieldHeight->constant();
  optionLbl->setFrame(CGRect{labelInset, 0, card.width() - labelInset - 12, kLabelHeight});
  // Keeps 8 points free below the field: a height of 50 gives 42, and 8 or less gives 0, never a
  // negative height.
  blankTextField->setFrame(CGRect{12, kLabelHeight, card.width() - 24, fieldHeight > 8 ? fieldHeight - 8 : 0});
}

void FreeTextChoiceCell::showOtherTextField(const std::string& text) {
  blankTextField->setHidden(false);
  blankFieldHeight->setConstant(kShownFieldHeight);
  blankTextField->setText(text);
  // The field's frame is computed only in layoutSubviews, so the new height needs a layout pass to
  // show.
  setNeedsLayout();
}

void DichotomousFreeTextTableViewCell::awakeFromNib() {
  FreeTextChoiceCell::awakeFromNib();
  optionLbl->setFont(screenFont("Roboto-Regular", 18));
  optionLbl->setTextColor(appNavy());
}

// Entering the empty field, or typing its first character, selects the row's choice, until the
// owner marks the row as showing typed text.
void DichotomousFreeTextTableViewCell::textFieldDidChangeSelection(platform::UITextField& field) {
  textFieldStr = field.text().value_or("");
  if (textFieldStr.size() > 1 || isOtherTxtField) return;
  auto owner = delegate.lock();
  if (!owner) return;
  // The text goes first, so the owner has been given it by the time the choice is selected.
  owner->otherOptionTextDidEndEditing(textFieldStr, reportedIndex());
  owner->selectOptionWithText(reportedIndex());
}

void DichotomousFreeTextTableViewCell::textFieldDidEndEditing(platform::UITextField& field) {
  textFieldStr = field.text().value_or("");
  // Reports the final text whatever its length, and also when isOtherTxtField is set, a case the
  // change callback above leaves out.
  if (auto owner = delegate.lock()) owner->otherOptionTextDidEndEditing(textFieldStr, reportedIndex());
}

FreeTextCheckboxTableViewCell::FreeTextCheckboxTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : FreeTextChoiceCell(style, std::move(reuseIdentifier)),
      selectOptionBtn(std::make_shared<platform::UIImageView>()) {
  // Clears the tick, which ends at 12 + 24 = 36, with 12 to spare.
  labelInset = 48;
  mainView->addSubview(selectOptionBtn);
}

void FreeTextCheckboxTableViewCell::awakeFromNib() {
  FreeTextChoiceCell::awakeFromNib();
  optionLbl->setFont(screenFont("Roboto-Regular", 17));
  optionLbl->setTextColor(appNavy());
}

void FreeTextCheckboxTableViewCell::layoutSubviews() {
  FreeTextChoiceCell::layoutSubviews();
  // With 10 above and 10 below, the 24-high tick is centred on the 44-high label.
  selectOptionBtn->setFrame(CGRect{12, 10, 24, 24});
}

// Every caret move re-ticks the row; only a one-character text asks for the row to be reloaded,
// so the owner can show the field it now needs.
void FreeTextCheckboxTableViewCell::textFieldDidChangeSelection(platform::UITextField& field) {
  textFieldStr = field.text().value_or("");
  // A row without option text keeps what was typed but is not ticked, and its owner hears nothing
  // until editing ends.
  if (optionLbl->text().value_or("").empty()) return;
  auto owner = delegate.lock();
  if (owner) owner->selectOtherChoice(reportedIndex());
  selectOptionBtn->setImage(platform::UIImage::named("checkbox_checked"));
  if (owner && textFieldStr.size() == 1) owner->reloadOtherRow();
}

void FreeTextCheckboxTableViewCell::textFieldDidEndEditing(platform::UITextField& field) {
  textFieldStr = field.text().value_or("");
  if (auto owner = delegate.lock()) owner->otherTextDidEndEditing(textFieldStr, reportedIndex());
}

}  // namespace app
