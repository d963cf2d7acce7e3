/*
 * Builds a bordered box with two number fields and a unit drop-down, and turns what is typed into
 * one answer string for the owner. Both fields report to the cell, so an edit in either composes
 * the string anew from both texts and passes it on as a frequency or, when isHeightSel is true, as
 * a height. The owner is asked for its unit list from typing and from the button, each under its
 * own conditions. awakeFromNib has to run before the fields and the button can reach the cell.
 */
#include "src/components/frequency_table_view_cell.h"

#include "platform/graphics/image.h"
#include "src/base/alerts.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

FrequencyTableViewCell::FrequencyTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)),
      dropdownBtn(std::make_shared<platform::UIButton>()),
      downArrImgView(std::make_shared<platform::UIImageView>()),
      numTimesField(std::make_shared<platform::UITextField>()),
      otherTimesField(std::make_shared<platform::UITextField>()),
      dropDownLbl(std::make_shared<platform::UILabel>()),
      containerView(std::make_shared<platform::UIView>()),
      timesLLbl(std::make_shared<platform::UILabel>()) {
  downArrImgView->setImage(platform::UIImage::named("drop-down-arrow"));
  setFrame(CGRect{0, 0, 390, 80});
  numTimesField->setAccessibilityIdentifier("numTimesField");
  otherTimesField->setAccessibilityIdentifier("otherTimesField");
  dropdownBtn->setAccessibilityIdentifier("dropdownBtn");
  // The button is added last so that it lies over the label and the arrow and takes the taps meant
  // for either.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           numTimesField, timesLLbl, otherTimesField, dropDownLbl, downArrImgView, dropdownBtn}) {
    containerView->addSubview(child);
  }
  contentView()->addSubview(containerView);
}

void FrequencyTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  auto self = sharedAs<FrequencyTableViewCell>();
  numTimesField->delegate = std::static_pointer_cast<platform::UITextFieldDelegate>(self);
  otherTimesField->delegate = std::static_pointer_cast<platform::UITextFieldDelegate>(self);
  numTimesField->setFont(screenFont("Roboto-Regular", 17));
  otherTimesField->setFont(screenFont("Roboto-Regular", 17));
  for (const auto& label : {timesLLbl, dropDownLbl}) {
    label->setFont(screenFont("Roboto-Regular", 17));
    label->setTextColor(appNavy());
  }
  setBlackBorder(*containerView, 8);
  dropdownBtn->addTarget(self, &FrequencyTableViewCell::openUnits, platform::UIControlEventTouchUpInside);
}

void FrequencyTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  containerView->setFrame(contentView()->bounds().insetBy(16, 12));
  const CGRect box = containerView->bounds();
  const platform::CGFloat h = box.height();
  numTimesField->setFrame(CGRect{10, 0, 50, h});
  timesLLbl->setFrame(CGRect{64, 0, 96, h});
  otherTimesField->setFrame(CGRect{164, 0, 44, h});
  // In a box 358 wide the label runs from 212 to 326 and the arrow from 330 to 346, while the
  // button covers everything from 212 to the right edge.
  dropDownLbl->setFrame(CGRect{212, 0, box.width() - 244, h});
  downArrImgView->setFrame(CGRect{box.width() - 28, (h - 16) / 2, 16, 16});
  dropdownBtn->setFrame(CGRect{212, 0, box.width() - 212, h});
}

void FrequencyTableViewCell::composeAndReport() {
  const std::string feetOrCount = count();
  const std::string inchesOrInterval = interval();
  auto owner = delegate.lock();
  if (isHeightSel == true) {
    textFieldStr = feetOrCount + " feet " + inchesOrInterval + " inches";
    if (owner) owner->heightDidChange(*this, textFieldStr, feetOrCount, inchesOrInterval);
    return;
  }
  // Empty fields are not held back: the owner then gets the fixed words without their numbers.
  textFieldStr = feetOrCount + " times every " + inchesOrInterval + " ";
  if (owner) owner->frequencyDidChange(*this, textFieldStr, feetOrCount, inchesOrInterval);
}

// Reports the texts as they stand before the change; the change itself reports again after.
bool FrequencyTableViewCell::shouldChangeCharactersIn(platform::UITextField&, platform::NSRange, const std::string&) {
  composeAndReport();
  return true;
}

// The unit list opens by itself once for each new interval.
void FrequencyTableViewCell::textFieldDidChangeSelection(platform::UITextField&) {
  composeAndReport();
  if (isHeightSel == true) return;
  const std::string current = interval();
  if (count().empty() || current.empty() || current == frequency) return;
  // Stored before the owner is called, so a selection change during that call does not ask for the
  // list again. With a count of 2, typing 3 as the interval opens the list; changing the count to
  // 4 afterwards does not, but changing the interval to 5 does.
  frequency = current;
  if (auto owner = delegate.lock()) owner->showUnitOptions(*this, "open");
}

void FrequencyTableViewCell::openUnits() {
  bool valueTyped = false;
  // The history case is tested first, so it wins over the height case and needs only the count. An
  // unset optional compares unequal to true and counts as false.
  if (isFromHistory == true) {
    valueTyped = !count().empty();
  } else if (isHeightSel == true) {
    return;
  } else {
    valueTyped = !count().empty() && !interval().empty();
  }
  if (!valueTyped) return showAlert(kValueBeforeUnitTitle, "", "OK");
  if (auto owner = delegate.lock()) owner->showUnitOptions(*this, "open");
}

}  // namespace app
