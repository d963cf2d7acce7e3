#include "src/account/sign_in_return.h"

#include "platform/foundation/log.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"
#include "src/base/key_window.h"
#include "src/base/navigation_flags.h"
#include "src/base/session_store.h"

namespace app {

void endSessionAndShowSignIn() {
  isFromSideMenu = true;
  isTabBarItemSelected = false;
  LogoutViewModel().clearUserSession();
  auto storyboard = platform::UIStoryboard::named("Main");
  auto login = storyboard ? storyboard->instantiateViewController("LoginViewController") : nullptr;
  auto window = findKeyWindow();
  if (!login || !window) {
    platform::Log::warning("No sign-in screen or window to return to");
    return;
  }
  window->setRootViewController(barlessNavigation(login));
}

}  // namespace app
