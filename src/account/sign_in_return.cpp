/*
 * Sets the navigation flags and clears the user session first, then makes sign-in the window root.
 */
#include "src/account/sign_in_return.h"

#include "src/app/navigation_flags.h"
#include "src/app/scene_delegate.h"
#include "src/app/session_store.h"

namespace app {

void endSessionAndShowSignIn() {
  isFromSideMenu = true;
  isTabBarItemSelected = false;
  LogoutViewModel().clearUserSession();
  showSignInAsWindowRoot();
}

}  // namespace app
