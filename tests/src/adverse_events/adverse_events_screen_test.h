#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/device.h"
#include "platform/foundation/log.h"
#include "platform/foundation/user_defaults.h"
#include "platform/media/image_picker_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "src/base/session_store.h"
#include "tests/src/app/screen_test.h"
#include "tests/support/main_loop_wait.h"

namespace app {

// The adverse-event screens on a navigation controller in the key window: participant 7 in study
// "3", a device in US English on UTC, the notification list stood in for, and a test back end.
class AdverseEventsScreenTest : public ScreenTest {
 protected:
  static constexpr const char* kReportPath = "adverseEventAnswers/save";
  static constexpr const char* kListPath = "adverseEventAnswers/getPatientAdverseEvents";

  void SetUp() override {
    ScreenTest::SetUp();
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "UTC"});
    registerDouble("Main", "NotificationsViewController");
    platform::UserDefaults::standard().set(std::int64_t{7}, SessionKey::userId);
    platform::UserDefaults::standard().set(std::string("3"), SessionKey::studySelected);
    platform::UIImagePickerController::resetSources();
    // Debug lines too, so a test sees that no answer or photograph reaches any log line.
    platform::Log::setMinimumLevel(platform::Log::Level::debug);
  }
  void TearDown() override {
    platform::Log::setMinimumLevel(platform::Log::Level::info);
    platform::UIImagePickerController::resetSources();
    ScreenTest::TearDown();
  }

  // Pushes the scene of "SideEffect" over a root screen, after `prepare` has set it up.
  template <class Screen>
  std::shared_ptr<Screen> pushScreen(const std::string& identifier, const std::function<void(Screen&)>& prepare = {}) {
    return ScreenTest::pushScreen<Screen>("SideEffect", identifier, prepare);
  }

  void tap(const std::string& query) {
    ASSERT_EQ(driver.tap(query).error(), "") << query;
    settle();
  }

  // The JSON bodies the back end received on the path, in order.
  std::vector<nlohmann::json> bodiesSentTo(const std::string& path) const {
    std::vector<nlohmann::json> bodies;
    for (const auto& request : backEnd.requests()) {
      if (request.path == "/api/" + path && request.json) bodies.push_back(*request.json);
    }
    return bodies;
  }
  void awaitBodies(const std::string& path, std::size_t count) {
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return bodiesSentTo(path).size() >= count; }));
    settle();
  }
};

}  // namespace app
