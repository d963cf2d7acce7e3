/*
 * Builds the header band and places its content by the distance from the band's lower edge, so
 * that a taller band only adds room above. The name starts empty and the avatar as a stock
 * picture; fill() is the separate step that applies the participant's own.
 */
#include "src/health/data_screen_header.h"

#include "src/base/palette.h"
#include "src/base/scene_views.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

DataScreenHeader DataScreenHeader::build(platform::UIView& root, platform::CGFloat height, platform::CGFloat top) {
  DataScreenHeader header;
  // With height 140 and top 0 the bottom is 140: the buttons span 66 to 110 and the avatar 56 to
  // 120.
  const platform::CGFloat bottom = top + height;
  header.background = std::make_shared<platform::UIView>(CGRect{0, top, root.frame().size.width, height});
  header.background->setBackgroundColor(appDarkBlue());
  header.menuButton = makeButton(CGRect{8, bottom - 74, 64, 44}, "Menu", "navButton");
  header.bellButton = makeButton(CGRect{root.frame().size.width - 80, bottom - 74, 72, 44}, "Alerts", "notificationButton");
  header.participant.imageShadowView = std::make_shared<platform::UIView>(CGRect{80, bottom - 84, 64, 64});
  header.participant.imageShadowView->setAccessibilityIdentifier("imageShadowView");
  header.participant.userImageView = std::make_shared<platform::UIImageView>(CGRect{0, 0, 64, 64});
  header.participant.userImageView->setAccessibilityIdentifier("userImageView");
  header.participant.userImageView->setImage(platform::UIImage::named("childDP"));
  header.participant.imageShadowView->addSubview(header.participant.userImageView);
  header.participant.welcomeLbl = makeLabel(CGRect{156, bottom - 80, 150, 22}, "Welcome", "welcomeLbl");
  header.participant.welcomeLbl->setTextColor(UIColor::white());
  header.participant.usernameLbl = makeLabel(CGRect{156, bottom - 56, 150, 26}, "", "usernameLbl");
  header.participant.usernameLbl->setTextColor(UIColor::white());
  // The background goes in first because later subviews are drawn over earlier ones. The avatar
  // image is not listed, as it already sits inside its shadow view.
  for (const auto& view : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.background, header.menuButton, header.bellButton, header.participant.imageShadowView,
           header.participant.welcomeLbl, header.participant.usernameLbl}) {
    root.addSubview(view);
  }
  return header;
}

}  // namespace app
