#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/device.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/driver/class_name.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/packages/progress_hud.h"
#include "src/base/session_store.h"
#include "src/base/medication_survey_inputs.h"
#include "tests/src/app/screen_test.h"
#include "tests/support/app_back_end.h"
#include "tests/support/main_loop_wait.h"

namespace app {

// Stands in for the medication questionnaire, which lives with the questionnaires; it keeps the
// inputs it was given and its one button leaves it.
class MedicationSurveyDouble : public SceneDouble, public MedicationSurveyInputReceiver {
 public:
  MedicationSurveyDouble() : SceneDouble("MedicationSurveyViewController") {}
  void viewDidLoad() override {
    SceneDouble::viewDidLoad();
    view()->setBackgroundColor(platform::UIColor::white());
    auto leave = std::make_shared<platform::UIButton>(platform::UIButton::ButtonType::system);
    leave->setFrame(platform::CGRect{20, 150, 200, 40});
    leave->setTitle("Leave questionnaire", platform::UIControlStateNormal);
    leave->addTarget(sharedAs<MedicationSurveyDouble>(), &MedicationSurveyDouble::leave,
                     platform::UIControlEventTouchUpInside);
    view()->addSubview(leave);
  }
  void leave() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
  }
  void receiveMedicationSurveyInputs(const MedicationSurveyInputs& given) override { inputs = given; }
  std::optional<MedicationSurveyInputs> inputs;
};

// The medications screens on a navigation controller in the key window, a participant signed in
// to study "3" as user 7, a device in US English on UTC, and a test back end answering.
class MedicationsScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "UTC"});
    registerDouble("Main", "NotificationsViewController");
    platform::UIStoryboard::registerScene("Medications", "MedicationSurveyViewController",
                                          [] { return std::make_shared<MedicationSurveyDouble>(); });
    platform::UserDefaults::standard().set(std::int64_t{7}, SessionKey::userId);
    platform::UserDefaults::standard().set(std::string("3"), SessionKey::studySelected);
    // Debug lines too, so a test sees that no personal value reaches any log line.
    platform::Log::setMinimumLevel(platform::Log::Level::debug);
  }
  void TearDown() override {
    platform::Log::setMinimumLevel(platform::Log::Level::info);
    ScreenTest::TearDown();
  }

  // Pushes the scene over a root screen, after `prepare` has set it up, and lets it settle.
  template <class Screen>
  std::shared_ptr<Screen> pushScreen(const std::string& identifier, const std::function<void(Screen&)>& prepare = {}) {
    return ScreenTest::pushScreen<Screen>("Medications", identifier, prepare);
  }
};

}  // namespace app
