#include "src/health/chart_screen_bar.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"

namespace app {

using platform::CGRect;

ChartScreenBar ChartScreenBar::build(platform::UIView& root, const std::string& title) {
  auto bar = std::make_shared<platform::UIView>(CGRect{0, 0, root.frame().size.width, 110});
  bar->setBackgroundColor(appDarkBlue());
  root.addSubview(bar);
  ChartScreenBar built;
  built.backButton = makeButton(CGRect{12, 56, 70, 44}, "Back", "backButton");
  built.bellButton = makeButton(CGRect{root.frame().size.width - 92, 56, 80, 44}, "Alerts", "notificationButton");
  auto titleLabel = makeLabel(CGRect{90, 56, root.frame().size.width - 190, 44}, title, "titleLbl");
  titleLabel->setFont(screenFont("Roboto-Bold", 17));
  titleLabel->setTextColor(platform::UIColor::white());
  titleLabel->setTextAlignment(platform::NSTextAlignment::center);
  root.addSubview(built.backButton);
  root.addSubview(titleLabel);
  root.addSubview(built.bellButton);
  return built;
}

void popScreen(platform::UIViewController& screen) {
  if (auto navigation = screen.navigationController()) navigation->popViewController(true);
}

void openNotificationsFromTabs(platform::UIViewController& screen) {
  auto tabs = screen.tabBarController();
  auto navigation = tabs ? tabs->navigationController() : nullptr;
  auto storyboard = platform::UIStoryboard::named("Main");
  auto notifications = storyboard ? storyboard->instantiateViewController("NotificationsViewController") : nullptr;
  if (navigation && notifications) navigation->pushViewController(notifications, true);
}

}  // namespace app
