#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/view_controller.h"

namespace app {

// The top band of the chart and factor screens, the shared screen header: a back button that pops
// the screen, the title, and a bell that pushes the notification list on the tab bar controller's
// navigation.
struct ChartScreenBar {
  std::shared_ptr<platform::UIButton> backButton;
  std::shared_ptr<platform::UIButton> bellButton;

  static ChartScreenBar build(platform::UIView& root, const std::string& title);
};

// Pops the screen, animated.
void popScreen(platform::UIViewController& screen);
// Pushes "NotificationsViewController" of "Main" on the navigation controller of the screen's
// tab bar controller; nothing happens without one.
void openNotificationsFromTabs(platform::UIViewController& screen);

}  // namespace app
