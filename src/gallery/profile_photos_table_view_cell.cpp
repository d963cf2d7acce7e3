/*
 * Builds the row for one screening photograph in code: a white card holding a caption and, below
 * it, the picture. The card is 188 high and starts at 6, so it ends at 194 and leaves an even
 * margin of 6 within the row's 200.
 */
#include "src/gallery/profile_photos_table_view_cell.h"

#include "src/base/palette.h"
#include "src/base/screen_font.h"

namespace app {

using platform::CGRect;

ProfilePhotosTableViewCell::ProfilePhotosTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      contentsView(std::make_shared<platform::UIView>(CGRect{12, 6, 336, 188})),
      imgTitleLbl(std::make_shared<platform::UILabel>(CGRect{12, 8, 312, 28})),
      questNoLbl(std::make_shared<platform::UILabel>(CGRect{0, 0, 0, 0})),
      bodyImgView(std::make_shared<platform::UIImageView>(CGRect{12, 42, 312, 138})) {
  // The screen lays its rows out at its estimated height of 200.
  setFrame(CGRect{0, 0, 360, 200});
  contentsView->setBackgroundColor(platform::UIColor::white());
  imgTitleLbl->setFont(screenFont("Roboto-Medium", 20));
  imgTitleLbl->setTextColor(appNavy());
  imgTitleLbl->setAccessibilityIdentifier("imgTitleLbl");
  // Fits the whole photograph into the 312 by 138 box in its own proportions, so nothing is
  // cropped.
  bodyImgView->setContentMode(platform::UIViewContentMode::scaleAspectFit);
  // This label also has an empty frame, so it takes no room in the card.
  questNoLbl->setHidden(true);
  contentsView->addSubview(imgTitleLbl);
  contentsView->addSubview(questNoLbl);
  contentsView->addSubview(bodyImgView);
  contentView()->addSubview(contentsView);
}

}  // namespace app
