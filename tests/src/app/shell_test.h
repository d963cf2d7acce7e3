#pragma once

#include <memory>
#include <string>

#include "platform/cloud/messaging.h"
#include "platform/foundation/run_loop.h"
#include "platform/notifications/user_notification_center.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/label.h"
#include "platform/ui/storyboard.h"
#include "src/app/app_scenes.h"
#include "src/app/navigation_flags.h"
#include "tests/support/ui_test.h"

namespace app {

// Stands in for a screen of a subsystem the shell opens but does not own; it shows its name.
class SceneDouble : public platform::UIViewController {
 public:
  explicit SceneDouble(std::string name) : name(std::move(name)) {}
  void viewDidLoad() override {
    auto label = std::make_shared<platform::UILabel>(platform::CGRect{20, 100, 300, 30});
    label->setText(name);
    view()->addSubview(label);
  }
  std::string name;
};

// The shell's scenes plus doubles for the sign-in screen, the access-code gate and the two tabs.
class ShellTest : public platform::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    platform::UNUserNotificationCenter::current().reset();
    platform::Messaging::messaging().reset();
    isFromSideMenu = false;
    isTabBarItemSelected = false;
    registerAppScenes();
    registerDouble("Main", "LoginViewController");
    registerDouble("Main", "VelmSecurityKeyViewController");
    registerDouble("Main", "HomeViewController");
    registerDouble("Main", "DataViewController");
  }
  void TearDown() override {
    platform::UNUserNotificationCenter::current().reset();
    platform::Messaging::messaging().reset();
    UITest::TearDown();
  }
  static void registerDouble(const std::string& storyboard, const std::string& identifier) {
    platform::UIStoryboard::registerScene(storyboard, identifier,
                                          [identifier] { return std::make_shared<SceneDouble>(identifier); });
  }
  static std::string doubleName(const std::shared_ptr<platform::UIViewController>& controller) {
    auto scene = std::dynamic_pointer_cast<SceneDouble>(controller);
    return scene ? scene->name : "";
  }
  static void settle() { platform::RunLoop::main().runUntilIdle(); }
};

}  // namespace app
