/*
 * Puts the shared header on a screen and provides the two ways out of it: a pop on the screen's
 * own navigation, or a push of the notifications over the tabs. Here build attaches no targets to
 * the buttons it returns.
 */
#include "src/health/chart_screen_bar.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/components/screen_header.h"

namespace app {

ChartScreenBar ChartScreenBar::build(platform::UIView& root, const std::string& title) {
  auto header = makeScreenHeader(title, "titleLbl", HeaderBell::shown);
  // "Environmental Factors" fits beside the bell only a little smaller, the size these titles had.
  header.title->setFont(screenFont("Roboto-Bold", 17));
  root.addSubview(header.view);
  return {header.backButton, header.notificationButton};
}

// Without a navigation controller nothing is popped.
void popScreen(platform::UIViewController& screen) {
  if (auto navigation = screen.navigationController()) navigation->popViewController(true);
}

void openNotificationsFromTabs(platform::UIViewController& screen) {
  pushScene(screen, "Main", "NotificationsViewController", {}, {.overTabs = true});
}

}  // namespace app
