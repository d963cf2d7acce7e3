/*
 * Builds the header with picture, greeting, menu and bell buttons, fills it from the stored user
 * defaults, and presents the side menu. build lays the views into the given root and returns them,
 * and fill then styles them and writes in the name and picture. fill can run again to pick up
 * changed values, since it works on the same views. Wiring up the buttons is left to the caller.
 */
#include "src/health/screen_header.h"

#include "platform/foundation/user_defaults.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/packages/remote_image_loader.h"
#include "platform/ui/storyboard.h"
#include "src/app/palette.h"
#include "src/app/scene_views.h"
#include "src/app/screen_font.h"
#include "src/app/session_store.h"
#include "src/app/styling.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

ScreenHeader ScreenHeader::build(platform::UIView& root, platform::CGFloat height) {
  ScreenHeader header;
  // The height applies to the background alone; the other frames are fixed. The picture reaches
  // lowest, at 56 + 64 = 120, so a smaller height lets it hang below the background.
  header.background = std::make_shared<platform::UIView>(CGRect{0, 0, root.frame().size.width, height});
  header.background->setBackgroundColor(appDarkBlue());
  header.menuButton = makeButton(CGRect{8, 66, 64, 44}, "Menu", "navButton");
  // Placed from the right edge: in a root 390 wide the button runs from 310 to 382.
  header.bellButton = makeButton(CGRect{root.frame().size.width - 80, 66, 72, 44}, "Alerts", "notificationButton");
  header.imageShadowView = std::make_shared<platform::UIView>(CGRect{80, 56, 64, 64});
  header.imageShadowView->setAccessibilityIdentifier("imageShadowView");
  header.imageShadowView->setBackgroundColor(UIColor::white());
  header.userImageView = std::make_shared<platform::UIImageView>(CGRect{0, 0, 64, 64});
  header.userImageView->setAccessibilityIdentifier("userImageView");
  header.userImageView->setImage(platform::UIImage::named("childDP"));
  // The picture sits inside a separate shadow view because fill clips the picture to its round
  // shape, and a shadow on the clipped view itself would be cut off.
  header.imageShadowView->addSubview(header.userImageView);
  header.welcomeLbl = makeLabel(CGRect{156, 60, 150, 22}, "Welcome", "welcomeLbl");
  header.welcomeLbl->setTextColor(UIColor::white());
  header.usernameLbl = makeLabel(CGRect{156, 84, 150, 26}, "", "usernameLbl");
  header.usernameLbl->setTextColor(UIColor::white());
  // The background goes in first, so the buttons and labels lie on top of it.
  for (const auto& view : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.background, header.menuButton, header.bellButton, header.imageShadowView, header.welcomeLbl,
           header.usernameLbl}) {
    root.addSubview(view);
  }
  return header;
}

void ScreenHeader::fill() const {
  addShadow(*imageShadowView, UIColor::darkGray(), 0, 0, 8, 0.6f);
  // Half the width makes a circle: 64 wide gives a radius of 32. The picture takes its radius from
  // the shadow view, so the two must stay equal in size.
  imageShadowView->layer()->cornerRadius = imageShadowView->frame().size.width / 2;
  userImageView->layer()->cornerRadius = imageShadowView->frame().size.width / 2;
  userImageView->layer()->borderWidth = 1;
  userImageView->layer()->borderColor = UIColor::white();
  userImageView->setClipsToBounds(true);

  auto& defaults = platform::UserDefaults::standard();
  const auto name = defaults.stringForKey(SessionKey::userName);
  // Without a stored name nothing below runs, so the labels and the picture keep what they already
  // show.
  if (!name) return;
  usernameLbl->setText(*name);
  usernameLbl->setFont(screenFont("Roboto-Medium", 17));
  usernameLbl->setTextColor(UIColor::white());
  welcomeLbl->setFont(screenFont("Roboto-Regular", 14));
  welcomeLbl->setTextColor(UIColor::white());
  const auto imageURL = defaults.stringForKey(SessionKey::imageURL);
  // No stored address leaves the picture alone, while an empty one puts the placeholder back,
  // replacing a picture set by an earlier fill.
  if (!imageURL) return;
  if (imageURL->empty()) {
    userImageView->setImage(platform::UIImage::named("childDP"));
  } else {
    platform::RemoteImageLoader::shared().setImage(userImageView, *imageURL);
  }
}

void presentSideMenu(platform::UIViewController& screen, std::weak_ptr<SideBarViewControllerDelegate> delegate) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(true, SessionKey::sideBarOpen);
  defaults.synchronize();
  auto navigation = screen.navigationController();
  auto storyboard = platform::UIStoryboard::named("Main");
  auto menu = storyboard ? storyboard->instantiateViewController("SideBarViewController") : nullptr;
  // Without a navigation controller to present from, or without the menu's scene, nothing is
  // presented.
  if (!navigation || !menu) return;
  // The delegate is set before the menu is presented, and it is weak, so the menu does not keep
  // the screen alive.
  if (auto sideBar = std::dynamic_pointer_cast<SideBarViewController>(menu)) sideBar->delegate = std::move(delegate);
  // With overFullScreen the screen underneath stays in the view hierarchy and shows wherever the
  // menu is transparent.
  menu->modalPresentationStyle = platform::UIModalPresentationStyle::overFullScreen;
  navigation->present(menu, false);
}

}  // namespace app
