#pragma once

#include <memory>
#include <string>

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/driver/class_name.h"
#include "platform/ui/driver/screen_driver.h"
#include "src/health/health_scenes.h"
#include "tests/src/app/shell_test.h"
#include "tests/src/health/health_sync_test.h"
#include "tests/support/main_loop_wait.h"

namespace app {

// The health screens in a navigation controller in the key window, with the shell's scenes,
// the health store and the test back end of `HealthFixture`.
class HealthScreenTest : public HealthFixture<ShellTest> {
 protected:
  void SetUp() override {
    HealthFixture<ShellTest>::SetUp();
    registerHealthScenes();
    registerDouble("Main", "NotificationsViewController");
  }

  template <class Screen>
  std::shared_ptr<Screen> showScene(const std::string& identifier, const std::string& storyboard = "Main") {
    auto screen = platform::UIStoryboard::named(storyboard)->instantiateViewController<Screen>(identifier);
    navigation = platform::UINavigationController::withRoot(screen);
    show(navigation);
    settle();
    return screen;
  }
  std::string topScreen() const {
    auto top = navigation->topViewController();
    auto scene = std::dynamic_pointer_cast<SceneDouble>(top);
    return scene ? scene->name : platform::className(*top);
  }
  // Runs the main loop until an alert is up and returns its title, or "(no alert)".
  std::string alertTitle() {
    testing_support::waitOnMainLoop([this] { return driver.currentAlert() != nullptr; });
    settle();
    auto alert = driver.alert();
    return alert ? alert->title.value_or("") : "(no alert)";
  }
  std::string alertButton() const {
    auto alert = driver.alert();
    return alert && !alert->buttons.empty() ? alert->buttons.front() : "(none)";
  }
  void dismissAlert() {
    auto alert = driver.alert();
    if (alert && !alert->buttons.empty()) driver.tapAlertButton(alert->buttons.front());
    settle();
  }

  platform::ScreenDriver driver;
  std::shared_ptr<platform::UINavigationController> navigation;
};

}  // namespace app
