#include "src/base/sign_in_return.h"

#include "src/base/alerts.h"
#include "src/base/key_window.h"
#include "src/base/navigation_flags.h"
#include "src/base/session_store.h"
#include "src/base/sign_out_notices.h"
#include "src/base/unsent_words.h"

namespace app {

namespace {

CrossedOutWhenSeen& crossedOutWhenSeen() {
  static CrossedOutWhenSeen crossOut;
  return crossOut;
}

}  // namespace

void setCrossedOutWhenSeen(CrossedOutWhenSeen crossOut) { crossedOutWhenSeen() = std::move(crossOut); }

void endSessionAndShowSignIn(const std::optional<std::string>& why, TellWhatStays stays) {
  // What is under way for the participant (a take recording) is kept in their place first, so the
  // screens below tell it as kept. Then, read before the signed-in screens go: what they held unsent
  // goes with them, told. What stays on the phone is read while the session still names its owner.
  SessionResetHooks::runAll(ResetPhase::whileOwnerIsNamed);
  std::vector<std::string> told;
  if (auto window = findKeyWindow()) told = unsentNotices(window->rootViewController());
  if (stays == TellWhatStays::yes) {
    const auto staying = SignOutNotices::pending();
    told.insert(told.end(), staying.begin(), staying.end());
  }
  std::function<void()> onceSeen;
  if (crossedOutWhenSeen()) onceSeen = crossedOutWhenSeen()(told);
  isFromSideMenu = true;
  isTabBarItemSelected = false;
  Stored::loggedIn.set(false);
  LogoutViewModel().clearUserSession();
  showSignInAsWindowRoot();
  if (told.empty() && !why) return;
  std::string message;
  for (const auto& notice : told) message += (message.empty() ? "" : "\n") + notice;
  // Over the sign-in screen, so the participant knows what to give again once signed in; under the
  // passcode lock it waits until the lock is answered.
  showAlertWithAction(why.value_or("Signed out"), message, "OK", std::move(onceSeen));
}

std::optional<std::string> signedInSession() {
  if (!Stored::loggedIn.valueOr(false)) return std::nullopt;
  return SessionStore::accessToken();
}

void endSessionAsTold(const std::string& session, const std::string& words) {
  if (signedInSession() != session) return;
  endSessionAndShowSignIn(words);
}

}  // namespace app
