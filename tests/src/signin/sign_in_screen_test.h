#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/driver/class_name.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/packages/progress_hud.h"
#include "platform/ui/responder.h"
#include "platform/ui/text/text_field.h"
#include "src/signin/signin_scenes.h"
#include "tests/src/app/screen_test.h"
#include "tests/support/app_back_end.h"
#include "tests/support/main_loop_wait.h"

namespace app {

// The sign-in screens from storyboard "Main" on a navigation controller in the key window, the
// shell's scenes beside them and a test back end answering.
class SignInScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerSignInScenes();
  }

  // Shows the scene as the root of a navigation controller and returns it.
  template <class Screen>
  std::shared_ptr<Screen> showScene(const std::string& identifier) {
    auto screen = platform::UIStoryboard::named("Main")->instantiateViewController<Screen>(identifier);
    navigation = platform::UINavigationController::withRoot(screen);
    // The app's navigation stacks hide the bar: each screen draws its own header.
    navigation->setNavigationBarHidden(true, false);
    show(navigation);
    settle();
    return screen;
  }
  // Pushes the scene over a root screen, as the flow reaches it.
  template <class Screen>
  std::shared_ptr<Screen> pushScene(const std::string& identifier) {
    auto root = std::make_shared<SceneDouble>("Root");
    navigation = platform::UINavigationController::withRoot(root);
    // The app's navigation stacks hide the bar: each screen draws its own header.
    navigation->setNavigationBarHidden(true, false);
    show(navigation);
    settle();
    auto screen = platform::UIStoryboard::named("Main")->instantiateViewController<Screen>(identifier);
    navigation->pushViewController(screen, false);
    settle();
    return screen;
  }

  // Types each character into whichever field has the focus when it arrives.
  static void typeKeys(const std::string& keys) {
    for (char key : keys) {
      auto field = std::dynamic_pointer_cast<platform::UITextField>(platform::UIResponder::currentFirstResponder());
      ASSERT_TRUE(field) << "no field has the focus for " << key;
      field->insertText(std::string(1, key));
    }
  }
};

}  // namespace app
