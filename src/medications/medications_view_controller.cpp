/*
 * Builds the medications header screen in code and wires its three buttons: one presents the side
 * menu, the other two push further scenes. The screen shares the navigation flag isFromSideMenu
 * with other screens. Both pushes set it first, and viewDidDisappear reads it to decide whether
 * this screen stays on the navigation stack or is popped.
 */
#include "src/medications/medications_view_controller.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"

namespace app {

using platform::CGRect;

// Frames are given in the parent's coordinates: the header starts at the root's origin, so its
// children read like screen positions, while the image view sits at 0, 0 inside its shadow view.
void MedicationsViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  bgView = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  bgView->setBackgroundColor(appOffWhite());
  auto header = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 160});
  header->setBackgroundColor(appDarkBlue());
  sideMenuBtn = makeButton(CGRect{8, 50, 70, 36}, "Menu", "sideMenuBtn");
  titleLbl = makeLabel(CGRect{84, 50, 190, 36}, "Medications", "titleLbl");
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(platform::UIColor::white());
  notificationBtn = makeButton(CGRect{280, 50, 102, 36}, "Alerts", "notificationBtn");
  imageShadowView = std::make_shared<platform::UIView>(CGRect{24, 96, 52, 52});
  userImageView = std::make_shared<platform::UIImageView>(CGRect{0, 0, 52, 52});
  imageShadowView->addSubview(userImageView);
  welcomeLbl = makeLabel(CGRect{88, 96, 278, 24}, "Welcome", "welcomeLbl");
  usernameLbl = makeLabel(CGRect{88, 122, 278, 26}, "", "usernameLbl");
  for (const auto& label : {welcomeLbl, usernameLbl}) label->setTextColor(platform::UIColor::white());
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           sideMenuBtn, titleLbl, notificationBtn, imageShadowView, welcomeLbl, usernameLbl}) {
    header->addSubview(child);
  }
  tableView = std::make_shared<platform::UITableView>(CGRect{24, 172, 342, 560});
  noDataFoundLbl = makeLabel(CGRect{24, 300, 342, 30}, "", "noDataFoundLbl");
  addEventBtn = makeButton(CGRect{300, 760, 64, 64}, "+", "addEventBtn");
  // Later children lie over earlier ones, so the background must go in first and the add button
  // last. The empty-list label likewise lies over the table.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           bgView, header, tableView, noDataFoundLbl, addEventBtn}) {
    root->addSubview(child);
  }
}

void MedicationsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  styleButton(*addEventBtn, 32, appCyan(), platform::UIColor::white());
  auto self = sharedAs<MedicationsViewController>();
  const auto tap = platform::UIControlEventTouchUpInside;
  sideMenuBtn->addTarget(self, &MedicationsViewController::sideMenuBtnAction, tap);
  addEventBtn->addTarget(self, &MedicationsViewController::addNewEventBtnAction, tap);
  notificationBtn->addTarget(self, &MedicationsViewController::notificationBtnAction, tap);
}

// The base class's appearance work is left out on purpose: this screen fetches nothing.
void MedicationsViewController::viewWillAppear(bool) {}

// Leaves the stack once the screen is out of sight, with two exceptions. A presentation on top of
// it, such as the side menu, only covers it; and with isFromSideMenu set and no tab chosen it
// stays, so that going back from a pushed scene finds it again. A chosen tab pops it even when the
// flag is set.
void MedicationsViewController::viewDidDisappear(bool) {
  if (isCoveredByPresentation()) return;
  if (isFromSideMenu && !isTabBarItemSelected) return;
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void MedicationsViewController::didSelectSideMenuItem(const std::optional<std::string>& row) {
  BaseViewController::didSelectSideMenuItem(row);
}

// The open state is stored before the menu is built, so it already holds when the menu loads.
void MedicationsViewController::sideMenuBtnAction() {
  Stored::sideBarOpen.set(true);
  auto menu = platform::UIStoryboard::named("Main")->instantiateViewController<SideBarViewController>(
      "SideBarViewController");
  auto navigation = navigationController();
  if (!menu || !navigation) return;
  // The delegate has to be in place before the menu is presented, since the chosen row comes back
  // through didSelectSideMenuItem.
  menu->delegate = std::static_pointer_cast<SideBarViewControllerDelegate>(sharedAs<MedicationsViewController>());
  navigation->present(menu, false);
}

void MedicationsViewController::addNewEventBtnAction() {
  // Must be set before the push: the push makes this screen disappear, and viewDidDisappear would
  // otherwise pop it.
  isFromSideMenu = true;
  pushScene(*this, "Medications", "SearchMedViewController");
}

void MedicationsViewController::notificationBtnAction() {
  // Set ahead of the push for the same reason as in addNewEventBtnAction.
  isFromSideMenu = true;
  pushScene(*this, "Main", "NotificationsViewController");
}

}  // namespace app
