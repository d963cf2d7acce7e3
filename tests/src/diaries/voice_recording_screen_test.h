#pragma once

// The voice screen's tests share this: the screen pushed on the diary's navigation, a participant's
// recordings' place, and the steps a participant takes on it.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/foundation/secure_file.h"
#include "src/base/app_config.h"
#include "src/diaries/recording_file.h"
#include "src/diaries/voice_recording_view_controller.h"
#include "tests/src/diaries/diaries_screen_test.h"

namespace app {

inline constexpr const char* uploadPath = "userVoiceDiary/qirUploadUserVoice";

inline platform::Data readFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return platform::Data(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

class VoiceRecordingViewControllerTest : public DiariesScreenTest {
 protected:
  void SetUp() override {
    DiariesScreenTest::SetUp();
    useTestClock(platform::Date::now());
  }
  std::shared_ptr<VoiceRecordingViewController> openRecorder(bool flare = false) {
    return pushScreen<VoiceRecordingViewController>(
        "VoiceRecordingViewController", [flare](VoiceRecordingViewController& screen) { screen.isFlare = flare; });
  }
  void typeTitle(VoiceRecordingViewController& screen, const std::string& title) {
    screen.mTitleTextField->setText(title);
  }
  static void tapRecord(VoiceRecordingViewController& screen) {
    screen.recordButton->sendActions(platform::UIControlEventTouchUpInside);
    settle();
  }
  static void wait(double seconds) { platform::RunLoop::main().runFor(seconds); }
  // Records `seconds` under `title` and stops.
  void record(VoiceRecordingViewController& screen, const std::string& title, double seconds) {
    typeTitle(screen, title);
    tapRecord(screen);
    wait(seconds);
    tapRecord(screen);
  }
  void submit(VoiceRecordingViewController& screen) {
    screen.submitBtn->sendActions(platform::UIControlEventTouchUpInside);
    settle();
  }
  // Where the signed-in participant's recordings live.
  static std::filesystem::path place() { return heldRecordingsFolder(AppConfig::shared().apiBaseURL, 7); }
  // A phone with no room left for a recording under its title (the recorder's output, written
  // first, still fits): its file fails as it would take its place.
  struct NoRoom {
    NoRoom() {
      platform::SecureFile::interruptBeforeRenameForTesting(
          [output = *recorderOutputFile()](const std::filesystem::path& file) { return file == output; });
    }
    ~NoRoom() { platform::SecureFile::interruptBeforeRenameForTesting(nullptr); }
  };
};

}  // namespace app
