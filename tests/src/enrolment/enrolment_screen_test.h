#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/session_store.h"
#include "src/enrolment/enrolment_scenes.h"
#include "src/components/profile_photos_handover.h"
#include "tests/src/app/screen_test.h"
#include "tests/support/main_loop_wait.h"

namespace app {

// Stands in for the screening photographs review of the account screens; keeps what it was given.
class ProfilePhotosDouble : public SceneDouble, public ProfilePhotosTarget {
 public:
  ProfilePhotosDouble() : SceneDouble("ProfilePhotosViewController") {}
  void prepareProfilePhotos(bool fromScreening, std::vector<ScreeningAccountModel>) override {
    isFromScreening = fromScreening;
  }
  std::optional<bool> isFromScreening;
};

// The enrolment screens on a navigation controller in the key window, a participant "Alex
// Adult" with study "1" chosen, the tab bar and the photographs review stood in for, and a
// test back end answering.
class EnrolmentScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerEnrolmentScenes();
    registerDouble("Main", "TabBarController");
    platform::UIStoryboard::registerScene("Settings", "ProfilePhotosViewController",
                                          [this] { return review = std::make_shared<ProfilePhotosDouble>(); });
    platform::UserDefaults::standard().set(std::string("Alex Adult"), SessionKey::userName);
    platform::UserDefaults::standard().set(std::string("1"), SessionKey::studySelected);
    SessionStore::setAccessToken("token-1");
    // Debug lines too, so a test sees that nothing typed or answered reaches the log.
    platform::Log::setMinimumLevel(platform::Log::Level::debug);
  }
  void TearDown() override {
    platform::Log::setMinimumLevel(platform::Log::Level::info);
    ScreenTest::TearDown();
  }

  // Pushes the scene of "Main" over a root screen, after `prepare` has set it up, and lets it settle.
  template <class Screen>
  std::shared_ptr<Screen> pushScreen(const std::string& identifier, const std::function<void(Screen&)>& prepare = {}) {
    return ScreenTest::pushScreen<Screen>("Main", identifier, prepare);
  }

  // Waits until the back end has received `count` requests.
  void awaitRequests(std::size_t count) {
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return backEnd.requests().size() >= count; }))
        << "only " << backEnd.requests().size() << " requests";
    settle();
  }
  // Waits until the screen on top is `name`.
  void awaitTopScreen(const std::string& name) {
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return topScreen() == name; })) << "top: " << topScreen();
  }

  void tap(const std::string& query) {
    const auto tapped = driver.tap(query);
    ASSERT_TRUE(tapped) << query << ": " << tapped.error();
    settle();
  }

  std::shared_ptr<ProfilePhotosDouble> review;
};

}  // namespace app
