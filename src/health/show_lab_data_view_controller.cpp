/*
 * Shows one lab result and opens its document on a tap. The views are built in code, the buttons
 * are wired once after loading, and fonts, colours and the date are applied again at each
 * appearance. Whoever opens the screen must set the date before it appears, while the document's
 * address is read only when the button is tapped.
 */
#include "src/health/show_lab_data_view_controller.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"
#include "src/components/custom_web_view_controller.h"
#include "src/components/screen_header.h"

namespace app {

using platform::CGRect;

namespace {

// Only web addresses open; anything else (a file path, another scheme) shows nothing.
bool isWebAddress(const std::string& address) {
  return address.starts_with("https://") || address.starts_with("http://");
}

}  // namespace

void ShowLabDataViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  auto bar = makeScreenHeader("Lab Result", "titleLbl", HeaderBell::shown);
  backButton = bar.backButton;
  titleLbl = bar.title;
  bellButton = bar.notificationButton;
  dateLbl = makeLabel(CGRect{24, 140, 342, 22}, "Test Date", "dateLbl");
  dateTextField = std::make_shared<platform::UITextField>(CGRect{24, 166, 342, 44});
  dateTextField->setAccessibilityIdentifier("dateTextField");
  // Disabled, because the field only displays the date and must not take typing.
  dateTextField->setEnabled(false);
  goToAttachment = makeButton(CGRect{24, 240, 342, 52}, "View Attachment", "goToAttachment");
  // The list's type is spelled out because its elements point to different view classes, from
  // which the compiler could not deduce one common type.
  for (const auto& view : std::initializer_list<std::shared_ptr<platform::UIView>>{
           bar.view, dateLbl, dateTextField, goToAttachment}) {
    root->addSubview(view);
  }
}

void ShowLabDataViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(appOffWhite());
  auto self = sharedAs<ShowLabDataViewController>();
  backButton->addTarget(self, &ShowLabDataViewController::backBtnAction, platform::UIControlEventTouchUpInside);
  bellButton->addTarget(self, &ShowLabDataViewController::openNotifications, platform::UIControlEventTouchUpInside);
  goToAttachment->addTarget(self, &ShowLabDataViewController::openAttachment, platform::UIControlEventTouchUpInside);
}

void ShowLabDataViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setUpView();
}

void ShowLabDataViewController::setUpView() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  styleButton(*goToAttachment, 26, appCyan(), platform::UIColor::white());
  dateTextField->setFont(screenFont("Roboto-Regular", 17));
  dateLbl->setFont(screenFont("Roboto-Regular", 14));
  dateLbl->setTextColor(appNavy());
  dateTextField->setText(testDate);
}

void ShowLabDataViewController::openAttachment() {
  auto storyboard = platform::UIStoryboard::named("Main");
  auto viewer = storyboard ? storyboard->instantiateViewController<CustomWebViewController>("CustomWebViewController")
                           : nullptr;
  // Without the storyboard or its scene the tap does nothing.
  if (!viewer) return;
  // A refused address becomes an empty one, and the viewer is still presented.
  viewer->url = isWebAddress(attachmentUrl) ? attachmentUrl : "";
  viewer->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  present(viewer, true);
}

void ShowLabDataViewController::openNotifications() { pushScene(*this, "Main", "NotificationsViewController"); }

void ShowLabDataViewController::backBtnAction() {
  // Cleared before the pop, so the screen underneath finds the flag already off when it comes
  // back.
  isFromSideMenu = false;
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace app
