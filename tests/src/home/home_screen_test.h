#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/device.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/driver/class_name.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/packages/progress_hud.h"
#include "src/home/home_scenes.h"
#include "src/base/task_launch.h"
#include "tests/src/app/screen_test.h"
#include "tests/support/app_back_end.h"
#include "tests/support/main_loop_wait.h"

namespace app {

// Stands in for a task's screen of another subsystem and keeps the values it was opened with.
class TaskSceneDouble : public SceneDouble, public TaskLaunchTarget {
 public:
  using SceneDouble::SceneDouble;
  void prepareForTask(const TaskLaunchValues& values) override { launch = values; }
  std::optional<TaskLaunchValues> launch;
};

// An English-speaking device in the time zone.
inline void setDeviceZone(const std::string& zone) {
  platform::Device device;
  device.localeIdentifier = "en_US";
  device.timeZoneIdentifier = zone;
  platform::Device::set(device);
}

// A task object of the task-list reply.
inline nlohmann::json taskJson(std::int64_t id, const std::string& name, const std::string& status,
                               std::optional<std::int64_t> percentage = std::nullopt) {
  nlohmann::json task = {{"taskId", id},
                         {"taskName", name},
                         {"taskStatus", status},
                         {"startDate", "2026-03-02T09:00:00.000+0000"},
                         {"dueDate", "2026-03-05T14:30:00.000+0000"},
                         {"graceEndDate", "2026-03-06T14:30:00.000+0000"}};
  if (percentage) task["taskPercentage"] = *percentage;
  return task;
}

// The home tab's scenes in a navigation controller in the key window, doubles for the screens
// of other subsystems, and a test back end answering.
class HomeScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    setDeviceZone("UTC");
    registerHomeScenes();
    for (const auto& [storyboard, identifier] : std::vector<std::pair<std::string, std::string>>{
             {"Main", "SurveyViewController"},
             {"Main", "NotificationsViewController"},
             {"Photograph", "PhotographViewController"},
             {"MyDiary", "MyDiaryViewController"},
             {"Medications", "MedicationSurveyViewController"},
             {"Medications", "DrugLogListingViewController"},
             {"SideEffect", "AddSideEffectViewController"},
             {"MedicationHistory", "MedHistorySurveyViewController"}}) {
      platform::UIStoryboard::registerScene(storyboard, identifier,
                                            [identifier] { return std::make_shared<TaskSceneDouble>(identifier); });
    }
  }

  void replyTasks(const nlohmann::json& body) {
    backEnd.reply("GET", "qir/patient/task-list", testing_support::ScriptedReply(200, body.dump()));
  }

  template <class Screen>
  std::shared_ptr<Screen> showScene(const std::string& storyboard, const std::string& identifier) {
    auto screen = platform::UIStoryboard::named(storyboard)->template instantiateViewController<Screen>(identifier);
    navigation = platform::UINavigationController::withRoot(screen);
    // The app's navigation stacks hide the bar: each screen draws its own header.
    navigation->setNavigationBarHidden(true, false);
    show(navigation);
    settle();
    return screen;
  }

  std::shared_ptr<TaskSceneDouble> topDouble() const {
    return std::dynamic_pointer_cast<TaskSceneDouble>(navigation->topViewController());
  }

  void tapAlert(const std::string& button) {
    ASSERT_TRUE(driver.tapAlertButton(button));
    settle();
  }
  bool shows(const std::string& text) const {
    for (const auto& visible : driver.visibleTexts()) {
      if (visible == text) return true;
    }
    return false;
  }
  std::size_t requestsTo(const std::string& path) const {
    std::size_t count = 0;
    for (const auto& request : backEnd.requests()) count += request.path == "/api/" + path ? 1 : 0;
    return count;
  }
};

}  // namespace app
