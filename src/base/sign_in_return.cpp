#include "src/base/sign_in_return.h"

#include "src/base/key_window.h"
#include "src/base/navigation_flags.h"
#include "src/base/session_store.h"

namespace app {

void endSessionAndShowSignIn() {
  isFromSideMenu = true;
  isTabBarItemSelected = false;
  Stored::loggedIn.set(false);
  LogoutViewModel().clearUserSession();
  showSignInAsWindowRoot();
}

}  // namespace app
