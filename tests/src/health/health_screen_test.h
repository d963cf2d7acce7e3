#pragma once

#include <memory>
#include <string>

#include "src/health/health_scenes.h"
#include "tests/src/health/health_sync_test.h"
#include "tests/src/signin/sign_in_screen_test.h"

namespace app {

// The health screens in a navigation controller in the key window, with the screen driver and
// the alert helpers of the sign-in screen tests, and the health store of `HealthFixture`.
class HealthScreenTest : public HealthFixture<SignInScreenTest> {
 protected:
  void SetUp() override {
    HealthFixture<SignInScreenTest>::SetUp();
    registerHealthScenes();
    registerDouble("Main", "NotificationsViewController");
  }

  // As `showScene`, from another storyboard.
  template <class Screen>
  std::shared_ptr<Screen> showSceneOf(const std::string& storyboard, const std::string& identifier) {
    auto screen = platform::UIStoryboard::named(storyboard)->instantiateViewController<Screen>(identifier);
    navigation = platform::UINavigationController::withRoot(screen);
    // The app's navigation stacks hide the bar: each screen draws its own header.
    navigation->setNavigationBarHidden(true, false);
    show(navigation);
    settle();
    return screen;
  }
};

}  // namespace app
