/*
 * Builds the card cell in code: the factory registered under the cell's identifier makes a white
 * card with two labels and puts it in the content view. The factory gives the views no frames, so
 * layoutSubviews places them at each layout pass and follows the size of the cell.
 */
#include "src/health/environmental_factors_table_view_cell.h"

#include "platform/ui/nib.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"

namespace app {

void EnvironmentalFactorsTableViewCell::registerNib() {
  platform::UINib::registerNib(identifier, [](platform::UIResponder*) {
    auto cell = std::make_shared<EnvironmentalFactorsTableViewCell>(Style::defaultStyle, identifier);
    cell->mBackView = std::make_shared<platform::UIView>();
    cell->mBackView->setBackgroundColor(platform::UIColor::white());
    cell->mTitle = std::make_shared<platform::UILabel>();
    cell->mTitle->setFont(screenFont("Roboto-Medium", 17));
    cell->mTitle->setTextColor(appNavy());
    cell->mValue = std::make_shared<platform::UILabel>();
    cell->mValue->setFont(screenFont("Roboto-Regular", 17));
    cell->mValue->setTextAlignment(platform::NSTextAlignment::right);
    cell->mBackView->addSubview(cell->mTitle);
    cell->mBackView->addSubview(cell->mValue);
    cell->contentView()->addSubview(cell->mBackView);
    cell->selectionStyle = SelectionStyle::none;
    return cell;
  });
}

void EnvironmentalFactorsTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  mBackView->setFrame(contentView()->bounds().insetBy(16, 6));
  const auto card = mBackView->bounds();
  // On a card 358 wide the title runs from 12 to 173.1 and the value from there to 346, which
  // leaves 12 free at both edges.
  mTitle->setFrame({{12, 0}, {card.size.width * 0.45, card.size.height}});
  mValue->setFrame({{card.size.width * 0.45 + 12, 0}, {card.size.width * 0.55 - 24, card.size.height}});
}

}  // namespace app
