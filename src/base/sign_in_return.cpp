#include "src/base/sign_in_return.h"

#include "src/base/alerts.h"
#include "src/base/key_window.h"
#include "src/base/navigation_flags.h"
#include "src/base/session_store.h"
#include "src/base/unsent_words.h"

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
  // Read before the signed-in screens go: what their forms held unsent goes with them, told.
  std::string notSaved;
  for (const auto& notice : UnsentWords::pending()) notSaved += (notSaved.empty() ? "" : "\n") + notice;
  endSessionAndShowSignIn();
  // Over the sign-in screen, so the participant knows why they are asked to sign in again; under
  // the passcode lock it waits until the lock is answered.
  showAlert(words, notSaved, "OK");
}

}  // namespace app
