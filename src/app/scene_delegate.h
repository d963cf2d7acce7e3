#pragma once

#include <optional>

#include "platform/foundation/date.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/hosts/scene_delegate.h"

namespace app {

// A navigation controller on `root` with its bar hidden: how the window holds its first screen.
std::shared_ptr<platform::UINavigationController> barlessNavigation(
    const std::shared_ptr<platform::UIViewController>& root);

// Makes the sign-in screen, in a bar-less navigation controller, the key window's root, so that no
// signed-in screen stays behind it. False when there is no window or no sign-in scene.
bool showSignInAsWindowRoot();

// Builds the one window and its first screen from the stored session (the tabs, or the study list
// while enrolment is not finished), shows the access-code gate
// to a participant who has not passed it, and locks a signed-in app with the personal passcode on
// a cold start and after ten minutes or more away.
class SceneDelegate : public platform::UIWindowSceneDelegate {
 public:
  static constexpr double lockAfterSeconds = 600;

  void willConnectTo(platform::UIWindowScene& scene) override;
  void sceneWillResignActive(platform::UIWindowScene& scene) override;
  // Saves the preferences a failed save left behind, while the app may still be ended.
  void sceneDidEnterBackground(platform::UIWindowScene& scene) override;
  void sceneWillEnterForeground(platform::UIWindowScene& scene) override;

  bool shouldAskForPin = false;
  bool isUserLoggIn = false;
  std::optional<platform::Date> appEnterBackgroundTime;
  bool showPasscode = true;

 private:
  void showSignedInRoot();
  void showSignIn();
  void presentLock();
};

}  // namespace app
