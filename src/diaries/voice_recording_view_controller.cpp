#include "src/diaries/voice_recording_view_controller.h"

#include <utility>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/audio_session.h"
#include "platform/ui/application_notifications.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/components/submit_in_doubt.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"
#include "src/diaries/diary_navigation.h"
#include "src/diaries/diary_texts.h"
#include "src/diaries/recording_file.h"
#include "src/diaries/voice_recording_view_model.h"
#include "src/diaries/voice_upload_body.h"
#include "src/network/records/forgot_pass_model.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

// The voice screens loaded and not yet gone, oldest first. Main thread only.
std::vector<std::weak_ptr<VoiceRecordingViewController>>& openVoiceScreens() {
  static std::vector<std::weak_ptr<VoiceRecordingViewController>> screens;
  return screens;
}

// The voice screens still open, oldest first. Main thread only.
std::vector<std::shared_ptr<VoiceRecordingViewController>> voiceScreensOpen() {
  VELM_ASSERT_MAIN_THREAD();
  auto& screens = openVoiceScreens();
  std::erase_if(screens, [](const auto& screen) { return screen.expired(); });
  std::vector<std::shared_ptr<VoiceRecordingViewController>> open;
  for (const auto& each : screens) {
    if (auto screen = each.lock()) open.push_back(std::move(screen));
  }
  return open;
}

}  // namespace

std::vector<std::filesystem::path> VoiceRecordingViewController::recordingsNamedOnScreen() {
  std::vector<std::filesystem::path> files;
  for (const auto& screen : voiceScreensOpen()) {
    if (screen->recording && screen->newPathUrl) files.push_back(*screen->newPathUrl);
  }
  return files;
}

void VoiceRecordingViewController::keepTakesUnderWay() {
  for (const auto& screen : voiceScreensOpen()) screen->keepTheTakeUnderWay();
}

std::optional<std::filesystem::path> VoiceRecordingViewController::keepTheTakeUnderWay() {
  if (!audioRecorder) return std::nullopt;
  if (recTime_) recTime_->invalidate();
  const auto recorder = std::exchange(audioRecorder, nullptr);
  // Finished and kept here and now, not when the recorder reports on a later turn: by then the
  // session, and with it the owner's place, is gone. Stopping completes the file before it returns.
  recorder->delegate.reset();
  recorder->stop();
  rules.recordingEnded();
  leaveOnceKept_ = false;
  recordButton->setImage(platform::UIImage::named("record"), platform::UIControlStateNormal);
  auto bytes = readRecording(recorder->url());
  // Nothing recorded: nothing to keep, and the empty output goes at the owner's next listing.
  if (!bytes || bytes->empty()) {
    if (!recording) urlPath.reset();
    recordLabel->setText("Record");
    return std::nullopt;
  }
  recording = std::move(bytes);
  viewModel.takeReplaced();
  recordLabel->setText("Recorded");
  platform::Log::info("Voice diary: a take under way was stopped to be kept");
  // Where the phone cannot store it, the recorder's output and its note stay in the owner's place,
  // to be kept at a later start (`keepTakeLeftUnkept`).
  const auto file = keepFinishedTake(take_, *recording);
  if (file) {
    newPathUrl = file;
    take_.replacing = file;
  }
  return file;
}

void VoiceRecordingViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appOffWhite());
  setView(root);
  auto header = makeScreenHeader("Voice Diary", "titleLbl", HeaderBell::shown);
  backBtn = header.backButton;
  notificationBtn = header.notificationButton;
  weekStrip = WeekStrip::make(112);
  mTitleLabel = makeLabel(CGRect{24, 240, 342, 28}, "Title", "mTitleLabel");
  mTitleTextField = makeEntryField(CGRect{24, 272, 342, 44}, "mTitleTextField");
  mTitleTextField->setPlaceholder("Enter a title");
  mTitleTextField->setBackgroundColor(UIColor::white());
  recordButton = std::make_shared<platform::UIButton>(platform::UIButton::ButtonType::custom);
  recordButton->setFrame(CGRect{147, 340, 96, 96});
  recordButton->setAccessibilityIdentifier("recordButton");
  recordLabel = makeLabel(CGRect{24, 444, 342, 28}, "Record", "recordLabel");
  timerLbl = makeLabel(CGRect{24, 476, 342, 36}, "0", "timerLbl");
  infoLbl = makeLabel(CGRect{24, 520, 342, 66},
                      "Tap the button to record; tap it again after 10 seconds to stop. A recording ends by itself "
                      "after 5 minutes.",
                      "infoLbl");
  submitBtn = makeButton(CGRect{24, 740, 342, 52}, "Submit", "submitBtn");
  for (auto* label : {recordLabel.get(), timerLbl.get(), infoLbl.get()}) {
    label->setTextAlignment(platform::NSTextAlignment::center);
  }
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, weekStrip->monthYearLabel, weekStrip->calendarCollectionView, mTitleLabel, mTitleTextField,
           recordButton, recordLabel, timerLbl, infoLbl, submitBtn}) {
    root->addSubview(child);
  }
}

void VoiceRecordingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setUpView();
  auto self = sharedAs<VoiceRecordingViewController>();
  openVoiceScreens().push_back(self);
  std::weak_ptr<VoiceRecordingViewController> weak = self;
  // Back from the background with the screen on show (the lock, presented first, hides it), the
  // take goes on; under the lock it goes on once the screen shows again.
  foreground_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::UIApplicationWillEnterForegroundNotification, nullptr, [weak](const platform::Notification&) {
        auto alive = weak.lock();
        if (alive && alive->onShow_) alive->resumeTheTake();
      });
  // A quit while recording keeps what was recorded, and the next start tells of it.
  terminating_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::UIApplicationWillTerminateNotification, nullptr, [weak](const platform::Notification&) {
        auto alive = weak.lock();
        if (!alive) return;
        if (const auto kept = alive->keepTheTakeUnderWay()) noteTakeKeptAtTheEnd(*kept);
      });
  recordButton->addTarget(self, &VoiceRecordingViewController::recordAction, platform::UIControlEventTouchUpInside);
  submitBtn->addTarget(self, &VoiceRecordingViewController::submitBtnAction, platform::UIControlEventTouchUpInside);
  backBtn->addTarget(self, &VoiceRecordingViewController::backAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &VoiceRecordingViewController::notificationAction,
                             platform::UIControlEventTouchUpInside);
  timerLbl->setFont(screenFont("Roboto-Bold", 28));
  timerLbl->setTextColor(appNavy());
  recordLabel->setFont(screenFont("Roboto-Medium", 18));
  recordLabel->setTextColor(appNavy());
  auto& session = platform::AVAudioSession::sharedInstance();
  auto failure = session.setCategory(platform::AVAudioSessionCategoryPlayAndRecord, platform::AVAudioSessionModeDefault,
                                     platform::AVAudioSessionCategoryOptionDefaultToSpeaker);
  if (!failure) failure = session.setActive(true);
  if (failure) {
    platform::Log::error("Voice diary: failed to record, " + failure->localizedDescription);
    return;
  }
  // Asked early so the question comes up while the participant types the title.
  session.requestRecordPermission(nullptr);
}

void VoiceRecordingViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  onShow_ = true;
  resumeTheTake();
  setUpView();
  weekStrip->setUpCalendarLayout();
  weekStrip->build(selectedDate);
  auto& session = platform::AVAudioSession::sharedInstance();
  switch (session.recordPermission()) {
    case platform::AVAudioSessionRecordPermission::denied:
      isPermission = false;
      break;
    case platform::AVAudioSessionRecordPermission::granted:
      isPermission = true;
      break;
    case platform::AVAudioSessionRecordPermission::undetermined: {
      // The answer comes on a queue of the platform's; the screen takes it on the main queue.
      std::weak_ptr<VoiceRecordingViewController> weak = sharedAs<VoiceRecordingViewController>();
      session.requestRecordPermission([weak](bool granted) {
        platform::RunLoop::main().post([weak, granted] {
          if (auto self = weak.lock()) self->isPermission = granted;
        });
      });
      break;
    }
  }
}

void VoiceRecordingViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // A take under way goes on behind the alerts, another tab or the lock: it is the participant's
  // until they stop it.
  onShow_ = false;
}

void VoiceRecordingViewController::resumeTheTake() {
  if (audioRecorder && !audioRecorder->isRecording()) audioRecorder->record();
}

void VoiceRecordingViewController::setUpView() {
  // A finished take not sent yet stays sendable whenever the screen shows again (after the lock,
  // after a page over it): recorded again it would be lost to the participant.
  submitBtn->setHidden(!(urlPath && recording));
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  styleButton(*submitBtn, 26, appCyan(), UIColor::white());
  submitBtn->titleLabel()->setFont(screenFont("Roboto-Bold", 20));
  mTitleLabel->setFont(screenFont("Roboto-Medium", 18));
  mTitleLabel->setTextColor(appNavy());
  mTitleTextField->setFont(screenFont("Roboto-Regular", 14));
  infoLbl->setFont(screenFont("Roboto-Regular", 16));
  infoLbl->setTextColor(appNavy());
  recordButton->setImage(platform::UIImage::named(audioRecorder ? "icons8-stop-circled-50" : "record"),
                         platform::UIControlStateNormal);
}

void VoiceRecordingViewController::recordAction() {
  const auto answer = rules.recordTapped(mTitleTextField->text(), isPermission);
  if (answer.alert) return showAlert(*answer.alert, "", "OK");
  if (answer.action == VoiceRecordingRules::Action::stop) return finishRecording(true);
  if (answer.action != VoiceRecordingRules::Action::start) return;
  // After an upload that got no answer, the study is asked first whether it holds that take.
  if (viewModel.askBeforeANewTake(sharedAs<VoiceRecordingViewController>(),
                                  [](VoiceRecordingViewController& self) { self.beginTake(); })) {
    return;
  }
  beginTake();
}

void VoiceRecordingViewController::beginTake() {
  if (audioRecorder || !startRecording()) return;
  std::weak_ptr<VoiceRecordingViewController> weak = sharedAs<VoiceRecordingViewController>();
  recTime_ = platform::Timer::scheduledTimer(1.0, true, [weak](platform::Timer& timer) {
    auto self = weak.lock();
    if (!self) return timer.invalidate();
    self->timerAction();
  });
}

bool VoiceRecordingViewController::startRecording() {
  const auto& title = mTitleTextField->text();
  if (!title) return false;
  // Recorded aside first, in the participant's own place (one recording runs at a time): the
  // finished recording is taken into memory, then stored under its title beside it.
  const auto file = recorderOutputFile();
  const platform::AudioRecorderSettings settings{platform::kAudioFormatMPEG4AAC, 16000.0, 1,
                                                 platform::AVAudioQualityMedium};
  std::optional<platform::MediaError> error;
  auto recorder = file ? platform::AVAudioRecorder::make(*file, settings, error) : nullptr;
  // A new take takes the place of this screen's earlier one once it is kept, never of another
  // recording, nor of one the study may hold (`askBeforeANewTake` settled that first).
  const Take take{*title, isFlare ? flareVoiceUploadPath : voiceDiaryUploadPath, newPathUrl};
  if (recorder) {
    noteTakeBegun(take);
    recorder->delegate =
        std::static_pointer_cast<platform::AVAudioRecorderDelegate>(sharedAs<VoiceRecordingViewController>());
    if (!recorder->prepareToRecord() || !recorder->record()) {
      // Nothing was recorded: the screen stays as it was before the tap.
      recorder->delegate.reset();
      recorder = nullptr;
      letRecorderOutputGo();
    }
  }
  if (!recorder) {
    platform::Log::error("Voice diary: the recorder could not be started" +
                         (error ? ", " + error->localizedDescription : std::string()));
    // The participant would otherwise tap and see nothing happen.
    showAlert("The recording could not be started.", "", "OK");
    return false;
  }
  urlPath = *file;
  take_ = take;
  audioRecorder = recorder;
  rules.recordingStarted();
  recordLabel->setText("Recording");
  recordButton->setImage(platform::UIImage::named("icons8-stop-circled-50"), platform::UIControlStateNormal);
  return true;
}

void VoiceRecordingViewController::timerAction() {
  // A take interrupted by the background counts on once it goes on.
  if (audioRecorder && !audioRecorder->isRecording()) return;
  const bool longest = rules.tick();
  timerLbl->setText(std::to_string(rules.secondsToCount()));
  if (longest) finishRecording(true);
}

void VoiceRecordingViewController::finishRecording(bool success) {
  if (recTime_) recTime_->invalidate();
  if (!audioRecorder) return;
  // An unfinished recording is not offered for upload, so its end is not reported either.
  if (!success) {
    audioRecorder->delegate.reset();
    // The earlier take, still kept, can be submitted yet.
    if (!recording) urlPath.reset();
  }
  // Stopped as the participant meant: a kill before it is kept needs no word at the next start.
  if (success) noteTakeStopped(take_);
  audioRecorder->stop();
  if (!success) letRecorderOutputGo();
  audioRecorder = nullptr;
  rules.recordingEnded();
  platform::Log::info("Voice diary: recording stopped");
  std::string label = "Record";
  if (success) {
    submitBtn->setHidden(false);
    label = "Recorded";
  }
  recordLabel->setText(label);
  recordButton->setImage(platform::UIImage::named("record"), platform::UIControlStateNormal);
}

void VoiceRecordingViewController::audioRecorderDidFinishRecording(platform::AVAudioRecorder& recorder,
                                                                    bool successfully) {
  if (!successfully) return recordingNotMade();
  auto bytes = readRecording(recorder.url());
  if (!bytes || bytes->empty()) {
    letRecorderOutputGo();
    return recordingNotMade();
  }
  recording = std::move(bytes);
  viewModel.takeReplaced();
  platform::Log::info("Voice diary: recording finished");
  storeRecording();
  // Left only once the take is on the phone: one kept on this screen alone would go with it.
  if (std::exchange(leaveOnceKept_, false) && newPathUrl) backAction();
}

void VoiceRecordingViewController::recordingNotMade() {
  leaveOnceKept_ = false;
  // Nothing was recorded that could be kept: the participant hears so rather than finding Record again.
  if (!recording) urlPath.reset();
  submitBtn->setHidden(!recording);
  recordLabel->setText("Record");
  finishRecording(false);
  showAlert("The recording could not be saved on this phone.",
            "There may be no room left on it. Record again once there is.", "OK");
}

void VoiceRecordingViewController::storeRecording() {
  if (!recording) return;
  if (const auto file = keepFinishedTake(take_, *recording)) {
    newPathUrl = file;
    take_.replacing = file;
    return;
  }
  // Held on this screen alone from here: a copy left aside would be found as another take.
  letRecorderOutputGo();
  newPathUrl.reset();
  std::weak_ptr<VoiceRecordingViewController> weak = sharedAs<VoiceRecordingViewController>();
  showAlertWithTwoActions("The recording could not be saved on this phone.",
                          "It is kept on this screen: you can submit it now, or make room on the phone and try again.",
                          "OK", nullptr, "Try Again", [weak] {
                            if (auto self = weak.lock()) self->storeRecording();
                          });
}

void VoiceRecordingViewController::audioRecorderEncodeErrorDidOccur(platform::AVAudioRecorder&,
                                                                    const platform::MediaError& error) {
  platform::Log::error("Voice diary: audio encoding error, " + error.localizedDescription);
}

void VoiceRecordingViewController::submitBtnAction() {
  const auto& title = mTitleTextField->text();
  if (auto problem = rules.submitProblem(title, urlPath.has_value())) {
    if (!problem->empty()) showAlert(*problem, "", "OK");
    return;
  }
  if (!recording) return;
  const auto file = recording;
  setSubmitEnabled(false);
  const std::string path = isFlare ? flareVoiceUploadPath : voiceDiaryUploadPath;
  sent_.leaving(recordingKey({file, trimmedWhitespace(*title), path, newPathUrl}), trimmedWhitespace(*title));
  viewModel.uploadVoiceRecording(file, trimmedWhitespace(*title), path, sharedAs<VoiceRecordingViewController>(),
                                 newPathUrl);
}

std::vector<UnsentThing> VoiceRecordingViewController::unsentThings() const {
  const auto title = mTitleTextField->text();
  std::vector<UnsentThing> held;
  // A take under way is kept before a session's end reads this (`keepTakesUnderWay`); one still
  // under way here was not.
  if (audioRecorder) held.emplace_back("recording", take_.title);
  // One stored on the phone stays in its owner's place for their next sign-in: named here, under
  // its title, and left out of the count of the recordings kept there (`recordingsNamedOnScreen`).
  if (recording) {
    held.emplace_back("voice note", title, sent_.outcome(trimmedWhitespace(title.value_or(""))), false,
                      newPathUrl.has_value());
  } else if (!audioRecorder && holdsTypedText({mTitleTextField})) {
    held.emplace_back("voice note", title);
  }
  return held;
}

void VoiceRecordingViewController::handleUploadReply(const std::optional<ForgotPassModel>& reply, bool answered) {
  // Without a reply (offline, or after the failure's alert) the recording can be submitted again.
  if (!reply || !answered) return setSubmitEnabled(true);
  if (!reply->data.isSuccess) {
    showAlert("Failed", reply->data.responseMessage, "OK");
    return setSubmitEnabled(true);
  }
  letTheRecordingGo();
  showSavedAlert("Recording saved successfully", "");
}

void VoiceRecordingViewController::letTheRecordingGo() {
  // The back end keeps the recording now; the reply or the read removed the copy on the phone. A
  // take after it is a new thing.
  newPathUrl.reset();
  recording.reset();
  urlPath.reset();
  take_.replacing.reset();
  submitBtn->setHidden(true);
}

void VoiceRecordingViewController::recordingHeldByTheStudy(const std::optional<std::string>& givenAs) {
  letTheRecordingGo();
  showSavedAlert("Recording saved successfully",
                 givenAs ? "The study keeps it under the title it was sent with, '" + *givenAs + "'." : "");
}

void VoiceRecordingViewController::earlierTakeHeldByTheStudy() {
  letTheRecordingGo();
  showAlert("Recording saved successfully",
            "The study has the recording you submitted. It keeps every recording it is sent, so a new one will be "
            "another voice note.",
            "OK");
}

void VoiceRecordingViewController::showSavedAlert(const std::string& title, const std::string& message) {
  std::weak_ptr<VoiceRecordingViewController> weak = sharedAs<VoiceRecordingViewController>();
  showAlertWithAction(title, message, "OK", [weak] {
    auto self = weak.lock();
    if (!self) return;
    isFromSideMenu = false;
    if (auto navigation = self->navigationController()) navigation->popViewController(true);
  });
}

void VoiceRecordingViewController::recordingNotSent(const std::optional<std::string>& refusal) {
  std::weak_ptr<VoiceRecordingViewController> weak = sharedAs<VoiceRecordingViewController>();
  const bool onThePhone = newPathUrl.has_value();
  std::string message = onThePhone ? "It is kept on this phone: send it again now, or keep it and send it later from "
                                     "My Diary."
                                   : "This phone could not store it: send it again now, or keep it on this screen and "
                                     "submit it later.";
  // With no answer the study may hold it: it is sent again only once a read shows it lacks it.
  if (!refusal) message = std::string(inDoubtMessage) + " " + message;
  if (refusal && !refusal->empty()) message = *refusal + "\n\n" + message;
  showAlertWithTwoActions(
      refusal ? "Recording not sent" : "Recording may have been saved", message, "Keep",
      [weak, onThePhone] {
        auto self = weak.lock();
        if (self && onThePhone) leaveDiaryScreen(*self);
      },
      "Send Again",
      [weak] {
        if (auto self = weak.lock()) self->viewModel.settleUnansweredUpload(self);
      });
}

void VoiceRecordingViewController::setSubmitEnabled(bool enabled) {
  submitBtn->setEnabled(enabled);
  styleButton(*submitBtn, 26, enabled ? appCyan() : appLightGray(), enabled ? UIColor::white() : UIColor::black());
}

void VoiceRecordingViewController::backAction() {
  if (audioRecorder) return askAboutTheTakeUnderWay();
  if (viewModel.settleUnansweredUpload(sharedAs<VoiceRecordingViewController>())) return;
  leaveDiaryScreen(*this);
}

void VoiceRecordingViewController::askAboutTheTakeUnderWay() {
  std::weak_ptr<VoiceRecordingViewController> weak = sharedAs<VoiceRecordingViewController>();
  showAlertWithTwoActions("Your recording is still going",
                          "Stop it and keep it on this phone, to send from My Diary, or go on recording.",
                          "Keep Recording", nullptr, "Stop and Keep", [weak] {
                            auto self = weak.lock();
                            if (!self || !self->audioRecorder) return;
                            // Left once the recorder has finished the take and it is kept.
                            self->leaveOnceKept_ = true;
                            self->finishRecording(true);
                          });
}

void VoiceRecordingViewController::notificationAction() { openNotificationList(*this); }

}  // namespace app
