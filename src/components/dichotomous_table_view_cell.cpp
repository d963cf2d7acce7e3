#include "src/components/dichotomous_table_view_cell.h"

#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

DichotomousTableViewCell::DichotomousTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)),
      ansView(std::make_shared<platform::UIView>()),
      ansLbl(std::make_shared<platform::UILabel>()) {
  setFrame(platform::CGRect{0, 0, 390, 64});
  ansLbl->setNumberOfLines(2);
  ansLbl->setTextAlignment(platform::NSTextAlignment::center);
  ansView->addSubview(ansLbl);
  contentView()->addSubview(ansView);
}

void DichotomousTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  applyStyle();
}

void DichotomousTableViewCell::applyStyle() {
  ansLbl->setFont(screenFont("Roboto-Regular", 18));
  ansLbl->setTextColor(appNavy());
  setWhiteBorder(*ansView, 8);
  ansView->setBackgroundColor(appLightGray());
}

void DichotomousTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  ansView->setFrame(contentView()->bounds().insetBy(16, 5));
  ansLbl->setFrame(ansView->bounds().insetBy(12, 0));
}

}  // namespace app
