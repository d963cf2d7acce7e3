#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/data.h"
#include "platform/foundation/date.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/timer.h"
#include "platform/media/audio_recorder.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "src/base/unsent_words.h"
#include "src/components/form_submission.h"
#include "src/app/base_view_controller.h"
#include "src/diaries/recording_file.h"
#include "src/diaries/voice_recording_rules.h"
#include "src/diaries/voice_recording_view_model.h"
#include "src/diaries/week_strip.h"
#include "src/network/records/forgot_pass_model.h"

namespace app {

// Titles, records and submits one voice note: the microphone goes into "<title>.m4a" in the
// signed-in participant's place while a counter shows the seconds, and Submit uploads the file.
class VoiceRecordingViewController : public BaseViewController,
                                     public platform::AVAudioRecorderDelegate,
                                     public HoldsParticipantWords {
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
  // The study holds the upload the participant gave again (a read found its bytes): the phone's
  // copy has gone, and the screen says it is saved; `givenAs`, the title it went out with where
  // the participant changed it since.
  void recordingHeldByTheStudy(const std::optional<std::string>& givenAs);
  // The study holds the take whose upload got no answer, read before a new take began: it keeps
  // each recording it is sent and no call replaces one, so the screen says so, and a new take is
  // another voice note.
  void earlierTakeHeldByTheStudy();
  // The upload's outcome: the save reply when the back end answered with one; none after a
  // failure (`answered` false when nothing was sent for want of a network).
  void handleUploadReply(const std::optional<ForgotPassModel>& reply, bool answered);
  void showSavedAlert(const std::string& title, const std::string& message);
  // Leaving, the recording is still not sent: refused (`refusal`: the back end's words), or with
  // no answer that could be read, or no read that could tell (none), when the study may hold it.
  // The participant sends it again (read for first while it is in doubt), or keeps it (on the
  // phone, for My Diary; on this screen when the phone could not store it).
  void recordingNotSent(const std::optional<std::string>& refusal);
  // A recording made here that the back end has not accepted, and whether it is kept on the phone.
  std::vector<UnsentThing> unsentThings() const override;
  // The files of the recordings open voice screens name themselves, kept on the phone: the count of
  // the recordings kept there leaves them out, so none is told twice. Main thread only.
  static std::vector<std::filesystem::path> recordingsNamedOnScreen();
  // A session ends: the take under way on every open voice screen is stopped and kept in its
  // owner's place, as a stopped take is, while the session still names them. Main thread only.
  static void keepTakesUnderWay();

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
  // The latest recording's file under its title in the participant's place, once written there.
  std::optional<std::filesystem::path> newPathUrl;
  // The latest finished recording, which Submit uploads: held here until the back end has it, so
  // one the phone could not store is not lost while the screen is open.
  std::optional<platform::Data> recording;
  bool isPermission = false;
  bool isFlare = false;
  const platform::Date selectedDate = platform::Date::now();
  VoiceRecordingRules rules;
  VoiceRecordingViewModel viewModel;

 private:
  void setSubmitEnabled(bool enabled);
  // A take begun: the recorder and the counter.
  void beginTake();
  // Back with a take under way: the participant chooses to go on recording, or to stop and keep it.
  void askAboutTheTakeUnderWay();
  // The screen's recording is the study's now: nothing of it is held here any more.
  void letTheRecordingGo();
  // A take interrupted by the app's time in the background goes on once the screen shows again.
  void resumeTheTake();
  // Writes `recording` whole under its title; when the phone cannot store it, says so and offers
  // to try again, keeping it on screen meanwhile.
  void storeRecording();
  void recordingNotMade();
  // The take under way, if any, stopped and kept for its owner at once (`keepTakesUnderWay`, and
  // the program's end): the file it is kept in, none when there was none or the phone could not
  // store it.
  std::optional<std::filesystem::path> keepTheTakeUnderWay();
  // The take under way or last finished: its title names its file, and it takes the place of the
  // screen's earlier take not held by the study.
  Take take_;
  WordsSent sent_;
  std::shared_ptr<platform::Timer> recTime_;
  // On show: appeared, and not gone behind another screen since.
  bool onShow_ = false;
  // Back asked to stop the take and keep it: the screen leaves once it is kept.
  bool leaveOnceKept_ = false;
  platform::NotificationCenter::Token foreground_;
  platform::NotificationCenter::Token terminating_;
};

}  // namespace app
