#include "src/diaries/diary_navigation.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "src/base/navigation_flags.h"
#include "src/base/screen_routing.h"

namespace app {

void leaveDiaryScreen(platform::UIViewController& screen) {
  isFromSideMenu = false;
  if (auto navigation = screen.navigationController()) navigation->popViewController(true);
}

void openNotificationList(platform::UIViewController& screen) {
  isFromSideMenu = true;
  pushScene(screen, "Main", "NotificationsViewController");
}

}  // namespace app
