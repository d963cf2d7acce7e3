/*
 * Builds and paints one row of the body-area list, a container holding a name label and a tick
 * image. The constructor creates the views, awakeFromNib styles them, layoutSubviews places them
 * on each layout pass, and showPicked swaps the colours.
 */
#include "src/enrolment/photo_submit_table_view_cell.h"

#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

PhotoSubmitTableViewCell::PhotoSubmitTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      photoPartLBl(std::make_shared<platform::UILabel>()),
      containerView(std::make_shared<platform::UIView>()),
      tickImgView(std::make_shared<platform::UIImageView>()) {
  setFrame(CGRect{0, 0, 378, 56});
  setBackgroundColor(platform::UIColor::clear());
  selectionStyle = SelectionStyle::none;
  photoPartLBl->setAccessibilityIdentifier("photoPartLBl");
  containerView->addSubview(photoPartLBl);
  containerView->addSubview(tickImgView);
  contentView()->addSubview(containerView);
}

void PhotoSubmitTableViewCell::awakeFromNib() {
  platform::UITableViewCell::awakeFromNib();
  setWhiteBorder(*containerView, 8);
  photoPartLBl->setFont(screenFont("Roboto-Regular", 17));
  showPicked(false);
}

void PhotoSubmitTableViewCell::layoutSubviews() {
  platform::UITableViewCell::layoutSubviews();
  // Frames follow the current bounds, so a row of another size still lines up. In a container 346
  // wide the label runs from 12 to 302 and the tick from 310 to 334, which leaves 8 between them.
  containerView->setFrame(contentView()->bounds().insetBy(16, 4));
  photoPartLBl->setFrame(CGRect{12, 0, containerView->bounds().width() - 56, containerView->bounds().height()});
  tickImgView->setFrame(CGRect{containerView->bounds().width() - 36, 12, 24, 24});
}

void PhotoSubmitTableViewCell::showPicked(bool picked) {
  containerView->setBackgroundColor(picked ? appDarkBlue() : appLightGray());
  photoPartLBl->setTextColor(picked ? platform::UIColor::white() : platform::UIColor::black());
}

}  // namespace app
