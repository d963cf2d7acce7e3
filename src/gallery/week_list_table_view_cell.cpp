/*
 * Lays out one fixed row, 360 by 45 points, and styles its icon, two labels and box once, at
 * construction. The texts and the box image are left unset here, for the code that fills the row.
 */
#include "src/gallery/week_list_table_view_cell.h"

#include "src/base/palette.h"
#include "src/base/screen_font.h"

namespace app {

using platform::CGRect;

WeekListTableViewCell::WeekListTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      mWeekNo(std::make_shared<platform::UILabel>(CGRect{52, 8, 150, 29})),
      mCalendarImage(std::make_shared<platform::UIImageView>(CGRect{16, 10, 24, 24})),
      mStatus(std::make_shared<platform::UILabel>(CGRect{206, 8, 110, 29})),
      mCheckBox(std::make_shared<platform::UIImageView>(CGRect{322, 11, 22, 22})) {
  setFrame(CGRect{0, 0, 360, 45});
  selectionStyle = SelectionStyle::none;
  mCalendarImage->setImage(platform::UIImage::named("calendar"));
  mWeekNo->setFont(screenFont("Roboto-Medium", 16));
  mWeekNo->setTextColor(appNavy());
  mStatus->setFont(screenFont("Roboto-Regular", 14));
  mStatus->setTextColor(appNavy());
  // The label ends at x 316 (206 + 110) and the box starts at 322, so right-aligned text of any
  // length stays 6 points from the box.
  mStatus->setTextAlignment(platform::NSTextAlignment::right);
  // The box images are white, drawn for dark ground.
  mCheckBox->setBackgroundColor(appNavy());
  mCheckBox->layer()->cornerRadius = 4;
  mCheckBox->setClipsToBounds(true);
  // The element type is spelled out because labels and image views share no deduced type; each
  // pointer converts to its UIView base.
  for (const std::shared_ptr<platform::UIView>& view :
       std::initializer_list<std::shared_ptr<platform::UIView>>{mCalendarImage, mWeekNo, mStatus, mCheckBox}) {
    contentView()->addSubview(view);
  }
}

}  // namespace app
