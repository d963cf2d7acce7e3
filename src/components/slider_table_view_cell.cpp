/*
 * Shows a card with a slider up to 10 and turns each movement into a whole number. The constructor
 * builds the views, awakeFromNib styles them and connects the slider, and layoutSubviews places
 * them from the card's width. From then on numberValueChanged snaps the slider, tells the delegate
 * and rewrites the end label.
 */
#include "src/components/slider_table_view_cell.h"

#include <cmath>
#include <cstdio>

#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

std::string floatText(float value) {
  // Room for 31 characters and the terminator; snprintf cuts longer text, but the slider's largest
  // value gives just "10.0".
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

SliderTableViewCell::SliderTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)),
      mainView(std::make_shared<platform::UIView>()),
      inputSlider(std::make_shared<platform::UISlider>()),
      subTitleLbl(std::make_shared<platform::UILabel>()),
      endLbl(std::make_shared<platform::UILabel>()),
      startLbl(std::make_shared<platform::UILabel>()) {
  setFrame(CGRect{0, 0, 390, 130});
  inputSlider->setMaximumValue(10);
  subTitleLbl->setText("Slide to choose a number from 0 to 10");
  startLbl->setText("0");
  endLbl->setText("10");
  endLbl->setTextAlignment(platform::NSTextAlignment::right);
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           subTitleLbl, inputSlider, startLbl, endLbl}) {
    mainView->addSubview(child);
  }
  contentView()->addSubview(mainView);
}

void SliderTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  mainView->setBackgroundColor(platform::UIColor::white());
  addDarkGrayShadow(*mainView, 0.6f, appShadowRadius());
  subTitleLbl->setFont(screenFont("Roboto-Regular", 17));
  subTitleLbl->setTextColor(appNavy());
  // Until this has run, moving the slider does not reach numberValueChanged.
  inputSlider->addTarget(sharedAs<SliderTableViewCell>(), &SliderTableViewCell::numberValueChanged,
                         platform::UIControlEventValueChanged);
}

void SliderTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  // In a content view 390 wide the card is 390 - 32 = 358 wide, which makes the slider 334 wide
  // and starts the end label at 286, 12 short of the card's right edge.
  mainView->setFrame(contentView()->bounds().insetBy(16, 8));
  const CGRect card = mainView->bounds();
  subTitleLbl->setFrame(CGRect{12, 8, card.width() - 24, 22});
  inputSlider->setFrame(CGRect{12, 40, card.width() - 24, 31});
  startLbl->setFrame(CGRect{12, 80, 60, 20});
  endLbl->setFrame(CGRect{card.width() - 72, 80, 60, 20});
}

void SliderTableViewCell::numberValueChanged() {
  // Cuts toward zero instead of rounding, so 6.9 settles on 6 and 10 is reached only at the very
  // end. The text below is made from the value read back after this.
  inputSlider->setValue(std::trunc(inputSlider->value()), true);
  const std::string value = floatText(inputSlider->value());
  if (auto owner = delegate.lock()) owner->sliderValueDidChange(*this, value);
  endLbl->setText(value);
}

}  // namespace app
