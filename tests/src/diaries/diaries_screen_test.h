#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/device.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/media/audio_recorder.h"
#include "platform/media/audio_session.h"
#include "platform/media/player.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "src/base/session_store.h"
#include "src/diaries/photos_diary_table_view_cell.h"
#include "src/diaries/play_recording_view_controller.h"
#include "src/base/photo_review_handover.h"
#include "tests/src/app/screen_test.h"
#include "tests/support/main_loop_wait.h"

namespace app {

// Stands in for the photographs' full-screen review; it keeps what it was given and its one
// button closes it.
class PhotoReviewDouble : public SceneDouble, public PhotoReviewTarget {
 public:
  PhotoReviewDouble() : SceneDouble("PhotoReviewViewController") {}
  void viewDidLoad() override {
    SceneDouble::viewDidLoad();
    view()->setBackgroundColor(platform::UIColor::white());
    auto close = std::make_shared<platform::UIButton>(platform::UIButton::ButtonType::system);
    close->setFrame(platform::CGRect{20, 150, 200, 40});
    close->setTitle("OK", platform::UIControlStateNormal);
    close->addTarget(sharedAs<PhotoReviewDouble>(), &PhotoReviewDouble::close, platform::UIControlEventTouchUpInside);
    view()->addSubview(close);
  }
  void close() { dismiss(false); }
  void preparePhotoReview(const PhotoReviewValues& given) override { values = given; }
  std::optional<PhotoReviewValues> values;
};

// The diary's screens in a navigation controller, a participant signed in (the code accepted) as
// user 7 of study "3" on a US English device in UTC, the test back end answering and the
// loopback's plain http allowed for streams.
class DiariesScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "UTC"});
    registerDouble("Main", "NotificationsViewController");
    platform::UIStoryboard::registerScene("PhotosView", "PhotoReviewViewController",
                                          [] { return std::make_shared<PhotoReviewDouble>(); });
    auto& defaults = platform::UserDefaults::standard();
    defaults.set(std::int64_t{7}, SessionKey::userId);
    defaults.set(true, SessionKey::loggedIn);
    defaults.set(std::string("3"), SessionKey::studySelected);
    defaults.set(std::string("Ada"), SessionKey::userName);
    SessionStore::setAccessToken("token-7");
    platform::AVAudioSession::sharedInstance().reset();
    platform::AVAudioRecorder::resetSource();
    platform::AVPlayer::resetJournal();
    diaryImageCache().removeAll();
    diaryPictureBytes().removeAll();
    // The lists a form reads before its first Submit: empty, unless a test says otherwise.
    backEnd.reply("GET", "userTextDiary/getUserTextDiaries/7", testing_support::ScriptedReply(200, R"({"data":[]})"));
    backEnd.reply("GET", "userPhotoDiary/getUserPhotoDiaries", testing_support::ScriptedReply(200, R"({"data":[]})"));
  }
  void TearDown() override {
    diaryImageCache().removeAll();
    diaryPictureBytes().removeAll();
    platform::AVAudioSession::sharedInstance().reset();
    ScreenTest::TearDown();
  }

  // Shows the scene on top of a root screen, after `prepare` has set it up.
  template <class Screen>
  std::shared_ptr<Screen> pushScreen(const std::string& identifier, const std::function<void(Screen&)>& prepare = {}) {
    return ScreenTest::pushScreen<Screen>("MyDiary", identifier, prepare);
  }
};

}  // namespace app
