/*
 * Builds and fills the dark top that several screens share, and opens the side menu.
 * makeHeaderScreen only creates and places the views, with the name still empty.
 * applyParticipantHeader then styles those views and fills in the photo and the stored name, so
 * the header has to be built first. presentSideMenu depends on neither and needs just a host
 * inside a navigation controller.
 */
#include "src/app/participant_header.h"

#include "platform/graphics/image.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/palette.h"
#include "src/base/participant_photo.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

HeaderScreen makeHeaderScreen(const std::string& welcomeText) {
  HeaderScreen screen;
  screen.root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  screen.root->setBackgroundColor(appDarkBlue());
  screen.sideMenuBtn = makeButton(CGRect{12, 52, 70, 30}, "Menu", "sideMenuBtn");
  screen.notificationBtn = makeButton(CGRect{288, 52, 90, 30}, "Alerts", "notificationBtn");
  auto& header = screen.header;
  // Two views of the same size make up the avatar. The inner one clips its picture to a circle,
  // and that clipping would also cut off a shadow of its own, so the outer one carries the shadow.
  header.imageShadowView = std::make_shared<platform::UIView>(CGRect{20, 92, 64, 64});
  header.userImageView = std::make_shared<platform::UIImageView>(CGRect{0, 0, 64, 64});
  header.userImageView->setAccessibilityIdentifier("userImageView");
  header.imageShadowView->addSubview(header.userImageView);
  header.usernameLbl = makeLabel(CGRect{98, 96, 272, 28}, "", "usernameLbl");
  header.welcomeLbl = makeLabel(CGRect{98, 126, 272, 22}, welcomeText, "welcomeLbl");
  // The list type is spelled out because the children are buttons, labels and a plain view, which
  // have to be converted to one common pointer type.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           screen.sideMenuBtn, screen.notificationBtn, header.imageShadowView, header.usernameLbl, header.welcomeLbl}) {
    screen.root->addSubview(child);
  }
  return screen;
}

// The label is returned without a parent; the caller adds it to its view and decides when it
// shows.
std::shared_ptr<platform::UILabel> makeEmptyStateLabel(const std::string& text) {
  auto label = makeLabel(CGRect{20, 420, 350, 44}, text, "noDataFoundLbl");
  label->setTextAlignment(platform::NSTextAlignment::center);
  label->setTextColor(appNavy());
  return label;
}

bool applyParticipantHeader(const ParticipantHeader& header, platform::CGFloat nameSize) {
  addShadow(*header.imageShadowView, UIColor::darkGray(), 0, 0, 8, 0.6f);
  // Half the width makes the square a circle: 64 / 2 = 32. The radius is taken from the shadow
  // view, so both views have to keep the same size.
  header.userImageView->layer()->cornerRadius = header.imageShadowView->frame().width() / 2;
  header.userImageView->layer()->borderWidth = 1;
  header.userImageView->layer()->borderColor = UIColor::white();
  header.userImageView->setClipsToBounds(true);
  // The photograph and the welcome stand on the dark header whether or not a name is stored.
  showParticipantPhoto(header.userImageView);
  header.welcomeLbl->setFont(screenFont("Roboto-Regular", 14));
  header.welcomeLbl->setTextColor(UIColor::white());
  const auto name = Stored::userName.value();
  // Returning here leaves the name label untouched, with the text and font it already had; false
  // lets the caller react to the missing name.
  if (!name) return false;
  header.usernameLbl->setText(*name);
  header.usernameLbl->setFont(screenFont("Roboto-Medium", nameSize));
  header.usernameLbl->setTextColor(UIColor::white());
  return true;
}

void presentSideMenu(platform::UIViewController& host, std::weak_ptr<SideBarViewControllerDelegate> delegate) {
  Stored::sideBarOpen.set(true);
  Stored::synchronize();
  auto storyboard = platform::UIStoryboard::named("Main");
  auto menu = storyboard ? storyboard->instantiateViewController<SideBarViewController>("SideBarViewController")
                         : nullptr;
  auto navigation = host.navigationController();
  // The menu is null when the storyboard or its scene cannot be had, and a host outside a
  // navigation controller has nothing to present on; either way no menu appears.
  if (!menu || !navigation) return;
  // Set before presenting, so the menu already knows its delegate when it appears. The weak
  // pointer passed in does not keep the delegate alive.
  menu->delegate = std::move(delegate);
  navigation->present(menu, false);
}

}  // namespace app
