/*
 * Builds the lab row in code under its reuse identifier, styles it once and places its card and
 * label at each layout pass.
 */
#include "src/health/show_lab_table_view_cell.h"

#include "platform/ui/nib.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

void ShowLabTableViewCell::registerNib() {
  platform::UINib::registerNib(identifier, [](platform::UIResponder*) {
    auto cell = std::make_shared<ShowLabTableViewCell>(Style::defaultStyle, identifier);
    cell->shadowView = std::make_shared<platform::UIView>();
    cell->shadowView->setBackgroundColor(platform::UIColor::white());
    cell->dateLbl = std::make_shared<platform::UILabel>();
    cell->dateLbl->setAccessibilityIdentifier("dateLbl");
    cell->shadowView->addSubview(cell->dateLbl);
    cell->contentView()->addSubview(cell->shadowView);
    // Must follow the creation of both the card and the label, since it styles them through their
    // pointers.
    cell->setUpCell();
    return cell;
  });
}

void ShowLabTableViewCell::setUpCell() {
  dateLbl->setFont(screenFont("Roboto-Medium", 20));
  dateLbl->setTextColor(appNavy());
  setWhiteBorder(*shadowView, 5);
  addShadow(*shadowView, platform::UIColor::darkGray(), 1, 1, 6, 0.5f);
  selectionStyle = SelectionStyle::none;
}

void ShowLabTableViewCell::layoutSubviews() {
  // The base class goes first, because the card is measured from the content view it lays out.
  UITableViewCell::layoutSubviews();
  shadowView->setFrame(contentView()->bounds().insetBy(16, 8));
  // In a 390 by 100 content view the card is 358 by 84 and the label 326 by 84.
  dateLbl->setFrame(shadowView->bounds().insetBy(16, 0));
}

}  // namespace app
