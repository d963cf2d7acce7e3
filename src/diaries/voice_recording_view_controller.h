#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/foundation/date.h"
#include "platform/foundation/timer.h"
#include "platform/media/audio_recorder.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "src/app/base_view_controller.h"
#include "src/diaries/voice_recording_rules.h"
#include "src/diaries/voice_recording_view_model.h"
#include "src/diaries/week_strip.h"

namespace app {

// Titles, records and submits one voice note: the microphone goes into "<title>.m4a" in the
// documents folder while a counter shows the seconds, and Submit uploads the file.
class VoiceRecordingViewController : public BaseViewController, public platform::AVAudioRecorderDelegate {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void recordAction();
  void submitBtnAction();
  void timerAction();
  void backAction();
  void notificationAction();

  void audioRecorderDidFinishRecording(platform::AVAudioRecorder& recorder, bool successfully) override;
  void audioRecorderEncodeErrorDidOccur(platform::AVAudioRecorder& recorder,
                                        const platform::MediaError& error) override;

  void setUpView();
  bool startRecording();
  void finishRecording(bool success);
  // The upload's outcome: the reply bytes when the back end answered (`answered`).
  void handleUploadReply(const std::optional<platform::Data>& result, bool answered);
  void showSavedAlert(const std::string& title, const std::string& message);

  std::shared_ptr<WeekStrip> weekStrip;
  std::shared_ptr<platform::UILabel> timerLbl;
  std::shared_ptr<platform::UILabel> mTitleLabel;
  std::shared_ptr<platform::UITextField> mTitleTextField;
  std::shared_ptr<platform::UIButton> recordButton;
  std::shared_ptr<platform::UILabel> recordLabel;
  std::shared_ptr<platform::UIButton> submitBtn;
  std::shared_ptr<platform::UILabel> infoLbl;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;

  std::shared_ptr<platform::AVAudioRecorder> audioRecorder;
  // Set once a recording has been made on this screen; Submit needs it.
  std::optional<std::filesystem::path> urlPath;
  // The file of the latest recording, which Submit uploads.
  std::optional<std::filesystem::path> newPathUrl;
  bool isPermission = false;
  bool isFlare = false;
  const platform::Date selectedDate = platform::Date::now();
  VoiceRecordingRules rules;
  VoiceRecordingViewModel viewModel;

 private:
  void setSubmitEnabled(bool enabled);
  std::shared_ptr<platform::Timer> recTime_;
};

}  // namespace app
