#include "src/signin/recieve_code_table_view_cell.h"

#include "src/base/screen_font.h"

namespace app {

RecieveCodeTableViewCell::RecieveCodeTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      desLbl(std::make_shared<platform::UILabel>(platform::CGRect{76, 54, 290, 22})),
      titleLbl(std::make_shared<platform::UILabel>(platform::CGRect{76, 24, 290, 26})),
      titleImg(std::make_shared<platform::UIImageView>(platform::CGRect{24, 30, 36, 36})) {
  setFrame(platform::CGRect{0, 0, 390, 100});
  setBackgroundColor(platform::UIColor::clear());
  contentView()->addSubview(titleImg);
  contentView()->addSubview(titleLbl);
  contentView()->addSubview(desLbl);
  titleLbl->setFont(screenFont("Roboto-Regular", 18));
  desLbl->setFont(screenFont("Roboto-Regular", 14));
  titleLbl->setTextColor(platform::UIColor::white());
  desLbl->setTextColor(platform::UIColor::white());
}

}  // namespace app
