#pragma once

#include <memory>
#include <optional>

#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/unsent_words.h"

namespace app {

// Enables or disables every item of the tab bar that holds `screen`; nothing outside a tab bar.
// Screens that upload switch the tabs off meanwhile so the participant cannot leave half-way.
void setTabBarItemsEnabled(platform::UIViewController& screen, bool enabled);

// The lowest point a screen's own controls may reach: the top of the tab bar while the screen sits
// in a tab bar whose bar shows, else the bottom of the screen's view. The bar lies over the
// screen, so a composer or a bottom button placed lower would be hidden behind it.
platform::CGFloat bottomAboveTabBar(platform::UIViewController& screen);

// The signed-in participant's root: Home, Data, Chat, Calendar and Body Map, each in a bar-less
// navigation controller.
class TabBarController : public platform::UITabBarController, public platform::UITabBarControllerDelegate,
                         public HoldsNoParticipantWords {
 public:
  // When true as the tab bar appears, the sign-in screen is pushed.
  std::optional<bool> isFromLogout;

  // The one place that decides the bar for the tabs' own screens: a screen of the kind a tab
  // starts with (Home, Data, Chat, Calendar, Body Map) shows it whenever it comes on screen,
  // whatever a screen pushed or presented before hid. The screens pushed above them hide it
  // themselves where they need the room.
  void screenWillAppear(const platform::UIViewController& screen);

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void tabBarDidSelectItem(platform::UITabBar& bar, platform::UITabBarItem& item) override;
  void didSelect(platform::UITabBarController& tabs, platform::UIViewController& controller) override;
};

}  // namespace app
