/*
 * Builds a table row with two photo slots side by side, in each an image view with a button laid
 * exactly over it. The constructor creates the views once; layoutSubviews places them on each
 * layout pass, so their frames follow the row's current width.
 */
#include "src/adverse_events/photo_table_view_cell.h"

#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

PhotoTableViewCell::PhotoTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      selectPhotoBtn2(makeButton(CGRect{}, "", "selectPhotoBtn2")),
      selectPhotoBtn1(makeButton(CGRect{}, "", "selectPhotoBtn1")),
      userImage1(std::make_shared<platform::UIImageView>()),
      userImage2(std::make_shared<platform::UIImageView>()) {
  setFrame(CGRect{0, 0, 390, 190});
  for (const auto& image : {userImage1, userImage2}) {
    image->setContentMode(platform::UIViewContentMode::scaleAspectFit);
    image->setBackgroundColor(appLightGray());
    setBorder(*image, 8, appNavy(), 1);
    contentView()->addSubview(image);
  }
  userImage1->setAccessibilityIdentifier("userImage1");
  userImage2->setAccessibilityIdentifier("userImage2");
  // The buttons are added after the images, so they lie on top of them and receive the taps.
  for (const auto& button : {selectPhotoBtn1, selectPhotoBtn2}) {
    button->setTitleColor(appNavy(), platform::UIControlStateNormal);
    contentView()->addSubview(button);
  }
}

void PhotoTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const platform::CGFloat side = 150;
  // The width left over is split into three equal gaps: at a content width of 390, (390 - 300) / 3
  // = 30, so the slots start at x = 30 and x = 210.
  const platform::CGFloat gap = (contentView()->bounds().width() - 2 * side) / 3;
  userImage1->setFrame(CGRect{gap, 20, side, side});
  userImage2->setFrame(CGRect{2 * gap + side, 20, side, side});
  selectPhotoBtn1->setFrame(userImage1->frame());
  selectPhotoBtn2->setFrame(userImage2->frame());
}

}  // namespace app
