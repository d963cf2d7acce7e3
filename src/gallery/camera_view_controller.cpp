#include "src/gallery/camera_view_controller.h"

#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"
#include "src/app/participant_header.h"
#include "src/app/tab_bar_controller.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

void CameraViewController::loadView() {
  auto top = makeHeaderScreen("Your affected skin areas");
  adoptHeaderScreen(*this, top);
  bgView = std::make_shared<platform::UIView>(CGRect{0, 180, 390, 664});
  subHeadingLbl =
      makeLabel(CGRect{24, 230, 342, 90}, "Take a photograph of each area of your skin where the eczema shows today.",
                "subHeadingLbl");
  nextBtnOutlt = makeButton(CGRect{24, 740, 342, 50}, "NEXT", "nextBtnOutlt");
  top.root->addSubview(bgView);
  top.root->addSubview(subHeadingLbl);
  top.root->addSubview(nextBtnOutlt);
}

void CameraViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<CameraViewController>();
  const auto tap = platform::UIControlEventTouchUpInside;
  sideMenuBtn->addTarget(self, &CameraViewController::sideMenuBtnAction, tap);
  notificationBtn->addTarget(self, &CameraViewController::notificationBtnAction, tap);
  nextBtnOutlt->addTarget(self, &CameraViewController::nextBtnAction, tap);
}

void CameraViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setupView();
  if (tabBarController()) {
    auto next = nextBtnOutlt->frame();
    next.origin.y = bottomAboveTabBar(*this) - next.size.height - 16;
    nextBtnOutlt->setFrame(next);
  }
}

void CameraViewController::setupView() {
  styleButton(*nextBtnOutlt, 8, appCyan(), UIColor::white());
  nextBtnOutlt->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  // The card is coloured with or without a stored name, so its text never stands black on navy.
  applyParticipantHeader({imageShadowView, userImageView, usernameLbl, welcomeLbl}, 17);
  subHeadingLbl->setFont(screenFont("Roboto-Medium", 20));
  subHeadingLbl->setTextColor(appNavy());
  bgView->setBackgroundColor(appOffWhite());
}

void CameraViewController::sideMenuBtnAction() {
  presentSideMenu(*this, std::static_pointer_cast<SideBarViewControllerDelegate>(sharedAs<CameraViewController>()));
}

void CameraViewController::didSelectSideMenuItem(const std::optional<std::string>& row) {
  BaseViewController::didSelectSideMenuItem(row);
}

void CameraViewController::nextBtnAction() {
  isFromSideMenu = true;
  pushScene(*this, "Main", "SelectAffectedAreaViewController");
}

void CameraViewController::notificationBtnAction() { pushScene(*this, "Main", "NotificationsViewController"); }

}  // namespace app
