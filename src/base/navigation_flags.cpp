#include "src/base/navigation_flags.h"

namespace app {

bool isFromSideMenu = false;
bool isTabBarItemSelected = false;

}  // namespace app
