#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/device.h"
#include "platform/foundation/log.h"
#include "platform/foundation/user_defaults.h"
#include "platform/media/image_picker_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "src/network/records/screening_data_model.h"
#include "src/base/session_store.h"
#include "src/components/profile_photos_handover.h"
#include "tests/src/app/screen_test.h"
#include "tests/support/main_loop_wait.h"

namespace app {

// Stands in for the screening photographs of the gallery; it keeps what it was handed.
class ProfilePhotosDouble : public SceneDouble, public ProfilePhotosTarget {
 public:
  ProfilePhotosDouble() : SceneDouble("ProfilePhotosViewController") {}
  void prepareProfilePhotos(bool fromScreening, std::vector<ScreeningAccountModel> entries) override {
    isFromScreening = fromScreening;
    handed = std::move(entries);
  }
  std::optional<bool> isFromScreening;
  std::vector<ScreeningAccountModel> handed;
};

// The account screens on a navigation controller in the key window, participant 7 of study "3"
// signed in, a device in US English on UTC, and a test back end answering.
class AccountScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "UTC"});
    platform::UIImagePickerController::resetSources();
    registerDouble("Main", "NotificationsViewController");
    registerDouble("Support", "SupportViewController");
    platform::UIStoryboard::registerScene("Settings", "ProfilePhotosViewController",
                                          [] { return std::make_shared<ProfilePhotosDouble>(); });
    auto& defaults = platform::UserDefaults::standard();
    defaults.set(std::int64_t{7}, SessionKey::userId);
    defaults.set(std::string("3"), SessionKey::studySelected);
    defaults.set(std::string("Alex Morgan Lee"), SessionKey::userName);
    defaults.set(std::string("Alex"), SessionKey::firstName);
    defaults.set(std::string("Morgan Lee"), SessionKey::lastName);
    defaults.set(std::string("alex@example.org"), SessionKey::emailID);
    defaults.set(true, SessionKey::loggedIn);
    SessionStore::setAccessToken("token-1");
    // Debug lines too, so a test sees that no token or body reaches any log line.
    platform::Log::setMinimumLevel(platform::Log::Level::debug);
  }
  void TearDown() override {
    platform::Log::setMinimumLevel(platform::Log::Level::info);
    ScreenTest::TearDown();
  }

  void tap(const std::string& query) {
    ASSERT_EQ(driver.tap(query).error(), "") << query;
    settle();
  }
  // The requests received on `path` ("/api/...").
  std::vector<testing_support::ReceivedRequest> requestsTo(const std::string& path) const {
    std::vector<testing_support::ReceivedRequest> found;
    for (const auto& request : backEnd.requests()) {
      if (request.path == path) found.push_back(request);
    }
    return found;
  }
  // The sign-in screen is the window's only screen, on a navigation controller without a bar.
  void expectSignInAtRoot() {
    auto root = std::dynamic_pointer_cast<platform::UINavigationController>(window->rootViewController());
    ASSERT_TRUE(root) << "the window's root is no navigation controller";
    EXPECT_TRUE(root->isNavigationBarHidden());
    ASSERT_EQ(root->viewControllers().size(), 1u);
    EXPECT_EQ(doubleName(root->viewControllers().front()), "LoginViewController");
    EXPECT_TRUE(window->rootViewController()->presentedViewController() == nullptr);
  }
  bool loggedAny(const std::string& text) const { return loggedLineContaining(text); }
};

}  // namespace app
