#include "src/messages/support_table_view_cell.h"

#include "src/base/palette.h"
#include "src/base/screen_font.h"

namespace app {

using platform::CGRect;

SupportTableViewCell::SupportTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      contentsView(std::make_shared<platform::UIView>(CGRect{12, 6, 366, 76})),
      fwdArrowImg(std::make_shared<platform::UILabel>(CGRect{330, 24, 24, 28})),
      descLbl(std::make_shared<platform::UILabel>(CGRect{12, 40, 306, 30})),
      titleLbl(std::make_shared<platform::UILabel>(CGRect{12, 8, 306, 28})) {
  setFrame(CGRect{0, 0, 390, 88});
  setBackgroundColor(platform::UIColor::clear());
  contentsView->setBackgroundColor(platform::UIColor::white());
  contentsView->layer()->cornerRadius = 8;
  titleLbl->setFont(screenFont("Roboto-Medium", 16));
  titleLbl->setTextColor(appNavy());
  descLbl->setFont(screenFont("Roboto-Regular", 14));
  descLbl->setTextColor(appNavy());
  fwdArrowImg->setText(">");
  fwdArrowImg->setTextColor(appNavy());
  contentsView->addSubview(titleLbl);
  contentsView->addSubview(descLbl);
  contentsView->addSubview(fwdArrowImg);
  contentView()->addSubview(contentsView);
}

}  // namespace app
