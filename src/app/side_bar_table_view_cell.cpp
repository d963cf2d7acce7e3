/*
 * Builds one side-menu row at fixed frames inside the content view and colours its icon and title;
 * the row's text and image are filled in from outside.
 */
#include "src/app/side_bar_table_view_cell.h"

#include "src/base/screen_font.h"
#include "src/base/palette.h"

namespace app {

// Icon and title both start at y 12 and are 24 high, so 12 + 24 + 12 gives the 48 of
// fittingHeight; change one and the others must follow.
SideBarTableViewCell::SideBarTableViewCell(Style style, std::optional<std::string> identifier)
    : platform::UITableViewCell(style, std::move(identifier)),
      sideBarLbl(std::make_shared<platform::UILabel>(platform::CGRect{64, 12, 220, 24})),
      sideBarImg(std::make_shared<platform::UIImageView>(platform::CGRect{20, 12, 24, 24})) {
  setFrame(platform::CGRect{0, 0, 300, fittingHeight});
  contentView()->addSubview(sideBarImg);
  contentView()->addSubview(sideBarLbl);
  sideBarImg->setTintColor(appCyan());
  sideBarLbl->setFont(screenFont("Roboto-Regular", 16));
  sideBarLbl->setTextColor(appCyan());
}

}  // namespace app
