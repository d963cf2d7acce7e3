#include "src/base/sign_in_return.h"

#include "src/base/alerts.h"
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

std::optional<std::string> signedInSession() {
  if (!Stored::loggedIn.valueOr(false)) return std::nullopt;
  return SessionStore::accessToken();
}

void endSessionAsTold(const std::string& session, const std::string& words) {
  if (signedInSession() != session) return;
  endSessionAndShowSignIn();
  // Over the sign-in screen, so the participant knows why they are asked to sign in again; under
  // the passcode lock it waits until the lock is answered.
  showAlert(words, "", "OK");
}

}  // namespace app
