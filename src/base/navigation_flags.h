#pragma once

namespace app {

// Process-wide navigation flags, false at launch and never stored. Screens read them as they
// appear or disappear to decide whether they stay on the stack.
// True once a side-menu row opened a screen, and after logout.
extern bool isFromSideMenu;
// True once the participant tapped a tab; false again when a side-menu screen opens or at logout.
extern bool isTabBarItemSelected;

}  // namespace app
