#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/device.h"
#include "platform/foundation/user_defaults.h"
#include "platform/graphics/cg_image.h"
#include "platform/graphics/image.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/side_effect_handover.h"
#include "src/base/session_store.h"
#include "src/base/photo_diary_handover.h"
#include "src/base/photo_review_handover.h"
#include "tests/src/app/screen_test.h"

namespace app {

// Stands in for the photo review of the photographs subsystem and keeps what it was opened with.
class PhotoReviewDouble : public SceneDouble, public PhotoReviewTarget {
 public:
  PhotoReviewDouble() : SceneDouble("PhotoReviewViewController") {}
  void preparePhotoReview(const PhotoReviewValues& given) override { values = given; }
  std::optional<PhotoReviewValues> values;
};

// Stands in for the diary's photo screen.
class PhotoDiaryDouble : public SceneDouble, public PhotoDiaryTarget {
 public:
  PhotoDiaryDouble() : SceneDouble("PhotosDiaryViewController") {}
  void prepareWithPhoto(std::shared_ptr<platform::UIImage> photo, std::string text) override {
    photoImg = std::move(photo);
    selPhotoStr = std::move(text);
  }
  std::shared_ptr<platform::UIImage> photoImg;
  std::string selPhotoStr;
};

// Stands in for the adverse-event report.
class SideEffectDouble : public SceneDouble, public SideEffectPhotoTarget {
 public:
  SideEffectDouble() : SceneDouble("AddSideEffectViewController") {}
  void prepareWithPhoto(const SideEffectPhotoValues& given) override { values = given; }
  std::optional<SideEffectPhotoValues> values;
};

// The gallery's screens on a navigation controller in the key window, a participant of study "3"
// as user 7 on a device in US English on UTC, the test back end answering, and doubles for the
// screens of other subsystems the gallery opens.
class GalleryScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "UTC"});
    registerDouble("Main", "NotificationsViewController");
    registerDouble("Photograph", "PhotographViewController");
    registerDouble("Main", "TabBarController");
    platform::UIStoryboard::registerScene("PhotosView", "PhotoReviewViewController", [this] {
      review = std::make_shared<PhotoReviewDouble>();
      return review;
    });
    platform::UIStoryboard::registerScene("MyDiary", "PhotosDiaryViewController", [this] {
      diary = std::make_shared<PhotoDiaryDouble>();
      return diary;
    });
    platform::UIStoryboard::registerScene("SideEffect", "AddSideEffectViewController", [this] {
      sideEffect = std::make_shared<SideEffectDouble>();
      return sideEffect;
    });
    platform::UserDefaults::standard().set(std::int64_t{7}, SessionKey::userId);
    platform::UserDefaults::standard().set(std::string("3"), SessionKey::studySelected);
  }

  // A photograph shading from blue to orange, `width` by `height` pixels.
  static std::shared_ptr<platform::UIImage> photo(int width, int height) {
    platform::Data rgba(static_cast<std::size_t>(width) * height * 4, 255);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
        rgba[at] = static_cast<std::uint8_t>(255 * x / width);
        rgba[at + 1] = static_cast<std::uint8_t>(120 + 100 * y / height);
        rgba[at + 2] = static_cast<std::uint8_t>(255 - 255 * x / width);
      }
    }
    return platform::UIImage::withCGImage(platform::CGImage::create(width, height, std::move(rgba), width * 4));
  }
  // Its PNG bytes, as the back end serves a stored picture.
  static std::string pictureBytes(int width, int height) {
    return platform::stringFromData(photo(width, height)->pngData());
  }

  std::shared_ptr<PhotoReviewDouble> review;
  std::shared_ptr<PhotoDiaryDouble> diary;
  std::shared_ptr<SideEffectDouble> sideEffect;
};

}  // namespace app
