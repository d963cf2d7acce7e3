#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/driver/class_name.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/packages/progress_hud.h"
#include "tests/src/app/shell_test.h"
#include "tests/support/app_back_end.h"
#include "tests/support/main_loop_wait.h"

namespace app {

// The shell's scenes with a test back end answering, the screen driver, and the navigation
// controller a test shows its screens on: what every subsystem's screen tests stand on.
class ScreenTest : public ShellTest {
 protected:
  // The class name of the screen on top, or a double's name.
  std::string topScreen() const {
    auto top = navigation->topViewController();
    auto scene = std::dynamic_pointer_cast<SceneDouble>(top);
    return scene ? scene->name : platform::className(*top);
  }

  // Runs the main loop until an alert is up and returns its title, or "(no alert)" when none came
  // within `within` (a check that none comes passes `testing_support::quietMoment`).
  std::string alertTitle(platform::TimeInterval within = testing_support::patience) {
    testing_support::waitOnMainLoop([this] { return driver.currentAlert() != nullptr; }, within);
    settle();
    auto alert = driver.alert();
    return alert ? alert->title.value_or("") : "(no alert)";
  }
  std::string alertButton() const {
    auto alert = driver.alert();
    return alert && !alert->buttons.empty() ? alert->buttons.front() : "(none)";
  }
  std::vector<std::string> alertButtons() const {
    auto alert = driver.alert();
    return alert ? alert->buttons : std::vector<std::string>{};
  }
  void dismissAlert() {
    auto alert = driver.alert();
    if (alert && !alert->buttons.empty()) tapAlertButton(alert->buttons.front());
  }

  // Waits until the screen's loading indicators are gone: its reply has been handled.
  void awaitReply(platform::UIViewController& screen) {
    EXPECT_TRUE(testing_support::waitOnMainLoop(
        [&] { return platform::ProgressHUD::allHUDs(*screen.view()).empty(); }))
        << "the loading indicator stayed up";
    settle();
  }

  // What the script host printed after the command that starts with `command`, up to the next.
  std::string screenAfter(const std::string& command) const {
    const std::string shown = output.str();
    const auto start = shown.find("> " + command);
    if (start == std::string::npos) return "";
    const auto end = shown.find("\n> ", start + 1);
    return shown.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }

  // Shows the scene on top of a root screen, after `prepare` has set it up, and lets it settle.
  template <class Screen>
  std::shared_ptr<Screen> pushScreen(const std::string& storyboard, const std::string& identifier,
                                     const std::function<void(Screen&)>& prepare = {}) {
    navigation = platform::UINavigationController::withRoot(std::make_shared<SceneDouble>("Root"));
    // The app's navigation stacks hide the bar: each screen draws its own header.
    navigation->setNavigationBarHidden(true, false);
    show(navigation);
    settle();
    auto screen = platform::UIStoryboard::named(storyboard)->instantiateViewController<Screen>(identifier);
    if (prepare) prepare(*screen);
    navigation->pushViewController(screen, false);
    settle();
    return screen;
  }

  std::string alertMessage() const {
    auto alert = driver.alert();
    return alert ? alert->message.value_or("") : "(no alert)";
  }
  // Taps the button and waits until the alert is gone: a busy machine can leave its dismissal for a
  // later turn of the main loop, and the next check would meet it still up.
  void tapAlertButton(const std::string& title) {
    const auto answered = driver.currentAlert();
    ASSERT_TRUE(driver.tapAlertButton(title)) << title;
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != answered; }))
        << "the alert stayed up after " << title;
    settle();
  }
  bool showsText(const std::string& text) const {
    const auto texts = driver.visibleTexts();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& shown) { return shown.find(text) != std::string::npos; });
  }

  // Waits until the back end has received `count` requests.
  void awaitRequests(std::size_t count) {
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return backEnd.requests().size() >= count; }))
        << "only " << backEnd.requests().size() << " requests came";
    settle();
  }
  // The requests the back end received on the catalogue path (under "api/", without the query).
  std::vector<testing_support::ReceivedRequest> requestsTo(const std::string& path) const {
    std::vector<testing_support::ReceivedRequest> found;
    for (const auto& request : backEnd.requests()) {
      if (request.path == "/api/" + path) found.push_back(request);
    }
    return found;
  }

  testing_support::AppBackEnd backEnd;
  platform::ScreenDriver driver;
  std::shared_ptr<platform::UINavigationController> navigation;
};

}  // namespace app
