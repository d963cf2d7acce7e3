#include "src/shell/scene_delegate.h"

#include <cmath>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/secure_file.h"
#include "platform/security/keychain.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"
#include "src/base/encryption.h"
#include "src/base/key_window.h"
#include "src/base/session_store.h"
#include "src/base/top_most_view_controller.h"
#include "src/base/alerts.h"
#include "src/app/base_view_controller.h"
#include "src/app/passcode_rules.h"
#include "src/app/set_passcode_view_controller.h"
#include "src/diaries/diaries_scenes.h"
#include "src/diaries/recording_file.h"
#include "src/gallery/held_photographs.h"
#include "src/network/logout_call.h"

namespace app {

using platform::Log;
using platform::UINavigationController;

namespace {

// Only a stored flag counts; anything else is no sign-in.
std::optional<bool> storedLoggedIn() { return Stored::loggedIn.exactValue(); }

// A data folder that takes nothing (full, read-only, not a folder) is told once, at start, over
// whatever shows, the lock included: the participant must know before entering anything.
void tellIfStorageUnusable() {
  if (platform::SecureFile::canStore()) return;
  platform::RunLoop::main().post([] {
    CoverAlerts overTheLock;
    showAlert("This phone cannot keep your study data",
              "Its storage is full or cannot be used, so what you enter now may be lost. Free some space and "
              "start the app again.",
              "OK");
  });
}

}  // namespace

void SceneDelegate::willConnectTo(platform::UIWindowScene& scene) {
  showFirstScreen(scene);
  tellIfStorageUnusable();
  tellTakesKeptAtTheEnd();
}

void SceneDelegate::showFirstScreen(platform::UIWindowScene&) {
  finishUnsavedSignOut();
  // Before anything lists a recording: what an earlier version left where every sign-in reached it.
  fileRecordingsOfEarlierVersions();
  // Before any screen asks for anything: a session left earlier whose logout was never answered.
  sendUnansweredLogouts();
  auto loggedIn = storedLoggedIn();
  if (!loggedIn) {
    showSignIn();
    return;
  }
  const bool passcodeStored = platform::Keychain::standard().get(KeychainItem::appPasscode).has_value();
  if (*loggedIn && PasscodeRules::signedInStart(isEnrolmentFinished(), passcodeStored) == SignedInStart::signIn) {
    // Whoever holds the phone could otherwise choose the lock's code: the owner signs in again.
    showSignIn();
    signOut();
    postAlert(PasscodeRules::signInForPasscode, "OK");
    return;
  }
  isUserLoggIn = *loggedIn;
  if (*loggedIn) {
    // Before the body map can offer one: what a kill left held that no Keep names.
    letHeldPhotographsOfNoKeepGo();
    showSignedInRoot();
  } else {
    platform::Keychain::standard().remove(KeychainItem::isHomeScreenVisited);
    showSignIn();
  }
}

void SceneDelegate::showSignedInRoot() {
  window = std::make_shared<platform::UIWindow>();
  auto storyboard = platform::UIStoryboard::named("Main");
  // Read for its integrity check only: a changed value shows "Data is tempered".
  if (auto visited = platform::Keychain::standard().get(KeychainItem::isHomeScreenVisited)) {
    Encryption::shared().decrypt(*visited);
  }
  // A participant who has not finished enrolling on this phone picks up at the study list.
  const char* first = isEnrolmentFinished() ? "TabBarController" : "ListOfStudiesViewController";
  auto root = storyboard ? storyboard->instantiateViewController(first) : nullptr;
  if (!root) {
    Log::error("ViewController not found");
    return;
  }
  window->setRootViewController(barlessNavigation(root));
  window->makeKeyAndVisible();
  shouldAskForPin = true;
  showPasscode = true;
}

void SceneDelegate::showSignIn() {
  window = std::make_shared<platform::UIWindow>();
  auto storyboard = platform::UIStoryboard::named("Main");
  auto login = storyboard ? storyboard->instantiateViewController("LoginViewController") : nullptr;
  if (!login) {
    Log::error("ViewController not found");
    return;
  }
  window->setRootViewController(barlessNavigation(login));
  window->makeKeyAndVisible();
  shouldAskForPin = false;
  showPasscode = false;

  const bool passcodeValid = Stored::isVelmPasscodeValid.exactValue() == true;
  Log::info(std::string("Passcode is valid ") + (passcodeValid ? "true" : "false"));
  if (passcodeValid) return;
  if (auto gate = storyboard->instantiateViewController("VelmSecurityKeyViewController")) {
    gate->modalPresentationStyle = platform::UIModalPresentationStyle::overFullScreen;
    window->rootViewController()->present(gate, true);
  } else {
    Log::warning("No scene VelmSecurityKeyViewController in storyboard Main");
  }
}

void SceneDelegate::sceneWillResignActive(platform::UIWindowScene&) { appEnterBackgroundTime = platform::Date::now(); }

void SceneDelegate::sceneDidEnterBackground(platform::UIWindowScene&) { Stored::synchronize(); }

void SceneDelegate::sceneWillEnterForeground(platform::UIWindowScene&) {
  // A participant who signed in during this run is locked from now on too.
  if (!isUserLoggIn && storedLoggedIn() == true) {
    isUserLoggIn = true;
    shouldAskForPin = true;
  }
  if (!isUserLoggIn) return;
  // Signed out since: the sign-in screen holds nothing to lock, and the last participant's
  // passcode must not stand in the next one's way.
  if (storedLoggedIn() != true) return;
  if (appEnterBackgroundTime) {
    const auto seconds = static_cast<long long>(std::floor(platform::Date::now().timeIntervalSince(*appEnterBackgroundTime)));
    Log::info("Seconds away: " + std::to_string(seconds));
    appEnterBackgroundTime.reset();
    showPasscode = seconds >= lockAfterSeconds;
  }
  if (shouldAskForPin && showPasscode) presentLock();
}

void SceneDelegate::presentLock() {
  if (!window || !window->rootViewController()) return;
  // A participant choosing their first passcode right now would be asked by the lock for a code
  // they have not set yet, and lose the session over it; whatever the screen presents (the
  // mismatch alert) it is still being chosen.
  if (!platform::Keychain::standard().get(KeychainItem::appPasscode)) {
    for (const auto& screen : screensOnShow(window->rootViewController())) {
      auto passcode = std::dynamic_pointer_cast<SetPasscodeViewController>(screen);
      if (passcode && passcode->isFromNewUser == true) return;
    }
  }
  // From the front-most presented screen: the root refuses while a modal is up. A lock anywhere
  // in the chain, even under one of its own alerts, is still waiting for the passcode.
  auto presenter = window->rootViewController();
  while (auto presented = presenter->presentedViewController()) {
    if (std::dynamic_pointer_cast<SetPasscodeViewController>(presented)) return;
    presenter = presented;
  }
  auto storyboard = platform::UIStoryboard::named("Main");
  auto lock = storyboard ? storyboard->instantiateViewController<SetPasscodeViewController>("SetPasscodeViewController")
                         : nullptr;
  if (!lock) {
    Log::error("ViewController not found");
    return;
  }
  // Full screen, from the front: every screen on show under it, under an alert or a sheet too,
  // disappears and appears again at the unlock, so each reads then what changed meanwhile.
  lock->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  lock->isFromNewUser = false;
  holdAlertsBehind(lock);
  presenter->present(lock, true);
}

}  // namespace app
