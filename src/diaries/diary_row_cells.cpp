#include "src/diaries/diary_row_cells.h"

#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

DiaryRowCell::DiaryRowCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      contentsView(std::make_shared<platform::UIView>(CGRect{8, 6, 326, 76})),
      cellTitleLbl(std::make_shared<platform::UILabel>(CGRect{84, 10, 230, 28})),
      desLbl(std::make_shared<platform::UILabel>(CGRect{84, 42, 230, 22})),
      dateLbl(std::make_shared<platform::UILabel>(CGRect{0, 8, 64, 24})),
      voiceIcnImgView(std::make_shared<platform::UIImageView>(CGRect{296, 44, 20, 20})),
      monthLbl(std::make_shared<platform::UILabel>(CGRect{0, 32, 64, 22})),
      dateView(std::make_shared<platform::UIView>(CGRect{10, 8, 64, 60})) {
  setFrame(CGRect{0, 0, 342, 88});
  setBackgroundColor(UIColor::clear());
  contentsView->setBackgroundColor(UIColor::white());
  dateView->setBackgroundColor(appCyan());
  for (auto* label : {dateLbl.get(), monthLbl.get()}) {
    label->setTextAlignment(platform::NSTextAlignment::center);
    label->setTextColor(UIColor::white());
    label->setFont(screenFont("Roboto-Medium", 15));
  }
  cellTitleLbl->setAccessibilityIdentifier("cellTitleLbl");
  desLbl->setAccessibilityIdentifier("desLbl");
  dateView->addSubview(dateLbl);
  dateView->addSubview(monthLbl);
  for (const std::shared_ptr<platform::UIView>& child :
       std::initializer_list<std::shared_ptr<platform::UIView>>{dateView, cellTitleLbl, desLbl, voiceIcnImgView}) {
    contentsView->addSubview(child);
  }
  contentView()->addSubview(contentsView);
  setWhiteBorder(*contentsView, 8);
  desLbl->setFont(screenFont("Roboto-Regular", 14));
  desLbl->setTextColor(UIColor::darkGray());
  cellTitleLbl->setFont(screenFont("Roboto-Medium", 20));
  cellTitleLbl->setTextColor(appNavy());
  setWhiteBorder(*dateView, 5);
}

}  // namespace app
