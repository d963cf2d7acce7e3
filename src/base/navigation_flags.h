#pragma once

#include <optional>

#include "platform/foundation/date.h"

namespace app {

// How the participant moves through the app while it runs: never stored, false and empty at
// launch. Screens read the flags as they appear or disappear to decide whether they stay on the
// stack; the week strips share the selected day.
struct SessionNavigation {
  // True once a side-menu row opened a screen, and after logout.
  bool isFromSideMenu = false;
  // True once the participant tapped a tab; false again when a side-menu screen opens or at logout.
  bool isTabBarItemSelected = false;
  // The day selected in the week strips; see `selectedDate`.
  std::optional<platform::Date> selectedDate;
};

// The one object of the running app; touched on the main queue only.
SessionNavigation& sessionNavigation();

// The flags by their old names, for the many screens that read and set them.
inline bool& isFromSideMenu = sessionNavigation().isFromSideMenu;
inline bool& isTabBarItemSelected = sessionNavigation().isTabBarItemSelected;

}  // namespace app
