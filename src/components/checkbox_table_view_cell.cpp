/*
 * Builds a card with an image and a text of up to two lines in the constructor, styles it when
 * woken from the nib, and places the parts at each layout, because their frames follow the content
 * view's size.
 */
#include "src/components/checkbox_table_view_cell.h"

#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

CheckboxTableViewCell::CheckboxTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)),
      mainView(std::make_shared<platform::UIView>()),
      optionLbl(std::make_shared<platform::UILabel>()),
      selectOptionBtn(std::make_shared<platform::UIImageView>()) {
  setFrame(CGRect{0, 0, 390, 64});
  optionLbl->setNumberOfLines(2);
  mainView->addSubview(selectOptionBtn);
  mainView->addSubview(optionLbl);
  contentView()->addSubview(mainView);
}

void CheckboxTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  setWhiteBorder(*mainView, 8);
  mainView->setBackgroundColor(appLightGray());
  optionLbl->setFont(screenFont("Roboto-Regular", 17));
  optionLbl->setTextColor(appNavy());
  selectOptionBtn->layer()->cornerRadius = 4;
  selectOptionBtn->layer()->masksToBounds = true;
}

void CheckboxTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  mainView->setFrame(contentView()->bounds().insetBy(16, 5));
  const CGRect card = mainView->bounds();
  // With a content view of 390 by 64 the card is 358 by 54, so the image sits at y 15 and the text
  // is 298 wide, ending 12 before the card's edge.
  selectOptionBtn->setFrame(CGRect{12, (card.height() - 24) / 2, 24, 24});
  optionLbl->setFrame(CGRect{48, 0, card.width() - 60, card.height()});
}

}  // namespace app
