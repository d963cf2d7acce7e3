#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/cloud/messaging.h"
#include "platform/foundation/run_loop.h"
#include "platform/notifications/user_notification_center.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/label.h"
#include "platform/ui/hosts/application_main.h"
#include "platform/ui/storyboard.h"
#include "src/shell/app_delegate.h"
#include "src/shell/app_scenes.h"
#include "src/base/navigation_flags.h"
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
    registerDouble("Main", "ListOfStudiesViewController");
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

  // Runs the program as a participant meets it: the real AppDelegate launched through the script
  // host with these commands. What the host prints lands in `output` and `errors`.
  int runProgram(const std::string& commands) {
    const auto script = (dataFolder() / "session.txt").string();
    std::ofstream(script) << commands;
    return platform::UIApplicationMain({"velm-qir", "--script", script},
                                       [] { return std::make_shared<AppDelegate>(); },
                                       platform::HostStreams{input, output, errors});
  }
  std::istringstream input;
  std::ostringstream output, errors;
};

}  // namespace app
