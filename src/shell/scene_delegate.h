#pragma once

#include <optional>

#include "platform/foundation/date.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/scene_delegate.h"

namespace app {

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
  // The screen a start opens with, by the stored session.
  void showFirstScreen(platform::UIWindowScene& scene);
  void showSignedInRoot();
  void showSignIn();
  // The passcode lock over whatever shows, full screen: the screens under it disappear and come
  // back at the unlock.
  void presentLock();
};

}  // namespace app
