// Recording a voice note: the record button's rules on the clock, the file it makes, the upload
// as the back end receives it, and every way the upload can end.
#include "src/diaries/voice_recording_view_controller.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/foundation/secure_file.h"
#include "platform/foundation/user_defaults.h"
#include "platform/media/aac_file.h"
#include "platform/net/reachability.h"
#include "src/base/date_helpers.h"
#include "src/base/app_config.h"
#include "src/base/palette.h"
#include "src/base/session_store.h"
#include "src/base/unsent_words.h"
#include "src/components/calendar_cells.h"
#include "src/diaries/recording_file.h"
#include "src/diaries/voice_upload_body.h"
#include "tests/src/diaries/diaries_screen_test.h"

namespace app {
namespace {

using testing::MatchesRegex;
using testing_support::ScriptedReply;

constexpr const char* uploadPath = "userVoiceDiary/qirUploadUserVoice";

platform::Data readFile(const std::filesystem::path& file) {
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

// Today is highlighted whatever fraction of a second the clock reads.
TEST_F(VoiceRecordingViewControllerTest, TheWeekStripHighlightsToday) {
  const platform::Date noon(1715688000);  // 2024-05-14 12:00 UTC
  for (int step = 0; step < 40; ++step) {
    const platform::Date now(noon.timeIntervalSince1970() + step * 3571.123456789);
    useTestClock(now);
    auto screen = openRecorder();
    settle();
    auto& collection = *screen->weekStrip->calendarCollectionView;
    std::vector<std::string> highlighted;
    for (int item = 0; item < collection.numberOfItems(0); ++item) {
      auto cell = std::dynamic_pointer_cast<CalendarCell>(collection.cellForItem({0, item}));
      if (cell && cell->bgDayView->backgroundColor() == appCyan()) {
        highlighted.push_back(cell->dayOfMonth->text().value_or(""));
      }
    }
    EXPECT_EQ(highlighted, std::vector<std::string>{std::to_string(CalendarHelper().dayOfMonth(now))}) << step;
  }
}

TEST_F(VoiceRecordingViewControllerTest, ARecordingOfTwelveSecondsIsUploadedAndThenRemoved) {
  backEnd.reply("POST", uploadPath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  auto screen = openRecorder();
  EXPECT_TRUE(screen->submitBtn->isHidden());
  typeTitle(*screen, " Morning walk ");
  tapRecord(*screen);
  EXPECT_EQ(screen->recordLabel->text(), "Recording");
  wait(5);
  tapRecord(*screen);
  EXPECT_EQ(screen->recordLabel->text(), "Recording") << "a tap within ten seconds is ignored";
  wait(7);
  EXPECT_EQ(screen->timerLbl->text(), "12");
  tapRecord(*screen);
  EXPECT_EQ(screen->recordLabel->text(), "Recorded");
  EXPECT_FALSE(screen->submitBtn->isHidden());

  const auto file = place() / " Morning walk .m4a";
  const auto bytes = readFile(file);
  ASSERT_TRUE(platform::audioDuration(bytes));
  EXPECT_NEAR(*platform::audioDuration(bytes), 12, 0.2) << "the recording is not cut at ten seconds";

  submit(*screen);
  EXPECT_FALSE(screen->submitBtn->isEnabled());
  EXPECT_EQ(alertTitle(), "Recording saved successfully");
  const auto uploads = requestsTo(uploadPath);
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].headers.value("Content-Type"), "multipart/form-data; boundary=14737809831466499882746641449");
  EXPECT_EQ(uploads[0].headers.value("Authorization"), "Bearer token-7");
  ASSERT_EQ(uploads[0].parts.size(), 2u);
  auto part = [&](const std::string& name) {
    for (const auto& each : uploads[0].parts) {
      if (each.name == name) return each;
    }
    return testing_support::ReceivedPart{};
  };
  EXPECT_EQ(part("title").content, "Morning walk");
  EXPECT_EQ(part("title").contentType, "");
  EXPECT_EQ(part("file").fileName, recordingName(bytes) + ".m4a");
  EXPECT_EQ(part("file").contentType, "application/octet-stream");
  EXPECT_TRUE(part("file").content == platform::stringFromData(bytes)) << "the file part holds the recording";
  EXPECT_FALSE(std::filesystem::exists(file)) << "the saved recording is not kept on the phone";

  tapAlertButton("OK");
  EXPECT_EQ(topScreen(), "Root");
  EXPECT_FALSE(isFromSideMenu);
}

TEST_F(VoiceRecordingViewControllerTest, AFailedUploadKeepsTheRecordingAndSubmitCanBeTappedAgain) {
  const struct {
    std::optional<ScriptedReply> reply;  // none: the network is unreachable
    const char* title;
    const char* message;
  } failures[] = {
      {ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":"Upload quota reached"}})"), "Failed",
       "Upload quota reached"},
      // The back end's own reason, as the text note and the photo diary show theirs.
      {ScriptedReply(400, R"({"error":{"code":400,"message":"You have stored as much as the study keeps."}})"),
       "Failed", "You have stored as much as the study keeps."},
      // A server out of room says so, in words the participant can act on.
      {ScriptedReply(507, R"({"error":{"code":507,"message":"The study's server has no room to store this now. Please try again later."}})"),
       "Failed", "The study's server has no room to store this now. Please try again later."},
      // A reply that cannot be read tells nothing of what the study kept.
      {ScriptedReply(200, "Bad gateway").typed("text/plain"),
       "Request is taking longer than expected. Please try restarting the app or check your internet connection",
       "Your voice note may have been saved. It is kept on this phone, and sending it again never stores it twice."},
      {std::nullopt, "Please check network connection.", ""},
  };
  auto screen = openRecorder(true);
  record(*screen, "Flare", 11);
  const auto file = place() / "Flare.m4a";
  for (const auto& failure : failures) {
    platform::Reachability::shared().setReachable(failure.reply.has_value());
    if (failure.reply) backEnd.reply("POST", "flareTask/uploadUserFlareVoice", *failure.reply);
    submit(*screen);
    EXPECT_EQ(alertTitle(), failure.title);
    EXPECT_EQ(alertMessage(), failure.message) << failure.title;
    dismissAlert();
    awaitReply(*screen);
    EXPECT_TRUE(screen->submitBtn->isEnabled()) << failure.title;
    EXPECT_TRUE(std::filesystem::exists(file)) << failure.title;
  }
  EXPECT_EQ(requestsTo("flareTask/uploadUserFlareVoice").size(), 4u);
}

TEST_F(VoiceRecordingViewControllerTest, AFinishedTakeStaysSendableWheneverTheScreenShowsAgain) {
  backEnd.reply("POST", uploadPath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  auto screen = openRecorder();
  // Covered and uncovered as the passcode lock does, before the take, with it, and once sent.
  auto coverAndUncover = [&] {
    auto cover = std::make_shared<platform::UIViewController>();
    cover->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
    screen->present(cover, false);
    settle();
    cover->dismiss(false);
    settle();
  };
  coverAndUncover();
  EXPECT_TRUE(screen->submitBtn->isHidden()) << "nothing recorded yet";
  record(*screen, "Evening", 11);
  coverAndUncover();
  EXPECT_FALSE(screen->submitBtn->isHidden());
  EXPECT_EQ(screen->recordLabel->text(), "Recorded");
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Recording saved successfully");
  EXPECT_EQ(requestsTo(uploadPath).size(), 1u);
}

TEST_F(VoiceRecordingViewControllerTest, TheScreenAsksForWhatIsMissingBeforeRecordingOrSubmitting) {
  auto screen = openRecorder();
  typeTitle(*screen, "");
  tapRecord(*screen);
  EXPECT_EQ(alertTitle(), "Please enter the title first");
  dismissAlert();

  typeTitle(*screen, "Walk");
  screen->submitBtn->setHidden(false);
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Please record an audio");
  dismissAlert();

  tapRecord(*screen);
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Please stop the recording to submit it");
  dismissAlert();

  wait(300);
  EXPECT_EQ(screen->recordLabel->text(), "Recorded") << "five minutes end a recording by themselves";
  EXPECT_EQ(screen->timerLbl->text(), "300");
  wait(5);
  EXPECT_EQ(screen->timerLbl->text(), "300") << "the counter has stopped";
  typeTitle(*screen, "   ");
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Please enter the title");
  dismissAlert();
  EXPECT_TRUE(requestsTo(uploadPath).empty());
}

TEST_F(VoiceRecordingViewControllerTest, WithoutTheMicrophoneNothingIsRecorded) {
  platform::AVAudioSession::sharedInstance().setRecordPermissionAnswer(false);
  auto screen = openRecorder();
  typeTitle(*screen, "Walk");
  tapRecord(*screen);
  EXPECT_EQ(alertTitle(), "Microphone permission is required to record audio please go to Settings to allow");
  EXPECT_FALSE(screen->audioRecorder);
}

TEST_F(VoiceRecordingViewControllerTest, APermissionAskedOnAppearanceIsTakenOnTheMainQueue) {
  // With the session not active, the question is asked only as the screen appears.
  platform::AVAudioSession::sharedInstance().setActivationFails(true);
  auto screen = openRecorder();
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return screen->isPermission; }));
  typeTitle(*screen, "Walk");
  tapRecord(*screen);
  EXPECT_EQ(screen->recordLabel->text(), "Recording");
}

TEST_F(VoiceRecordingViewControllerTest, LeavingTheScreenEndsTheRecordingUnfinished) {
  auto screen = openRecorder();
  typeTitle(*screen, "Walk");
  tapRecord(*screen);
  wait(3);
  screen->notificationBtn->sendActions(platform::UIControlEventTouchUpInside);
  settle();
  EXPECT_EQ(topScreen(), "NotificationsViewController");
  EXPECT_FALSE(screen->audioRecorder);
  wait(10);
  EXPECT_EQ(screen->timerLbl->text(), "3") << "the counter stopped with the recording";

  navigation->popViewController(false);
  settle();
  EXPECT_EQ(screen->recordLabel->text(), "Record");
  EXPECT_TRUE(screen->submitBtn->isHidden());
  screen->submitBtn->setHidden(false);
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Please record an audio") << "an unfinished recording is not offered for upload";
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST_F(VoiceRecordingViewControllerTest, ARecordingThatCouldNotBeWrittenIsNotOffered) {
  std::ofstream(dataFolder() / "broken.wav") << "RIFF????WAVE";
  platform::AVAudioRecorder::setSource(platform::AudioSource::wavFile(dataFolder() / "broken.wav"));
  auto screen = openRecorder();
  record(*screen, "Walk", 11);
  settle();
  EXPECT_EQ(alertTitle(), "The recording could not be saved on this phone.");
  dismissAlert();
  EXPECT_EQ(screen->recordLabel->text(), "Record");
  EXPECT_TRUE(screen->submitBtn->isHidden());
  screen->submitBtn->setHidden(false);
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Please record an audio");
}

// A phone that takes no file: the finished recording is told, kept on screen and stored once there
// is room.
TEST_F(VoiceRecordingViewControllerTest, ARecordingThePhoneCannotStoreIsToldAndKeptToTryAgain) {
  backEnd.reply("POST", uploadPath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  auto screen = openRecorder();
  {
    NoRoom full;
    record(*screen, "Walk", 11);
    settle();
    EXPECT_EQ(alertTitle(), "The recording could not be saved on this phone.");
    tapAlertButton("Try Again");
    settle();
    EXPECT_EQ(alertTitle(), "The recording could not be saved on this phone.") << "still no room";
    EXPECT_EQ(screen->recordLabel->text(), "Recorded");
    EXPECT_FALSE(screen->submitBtn->isHidden());
  }
  tapAlertButton("Try Again");
  settle();
  const auto stored = readFile(place() / "Walk.m4a");
  ASSERT_TRUE(platform::audioDuration(stored)) << "stored whole once there is room";
  EXPECT_NEAR(*platform::audioDuration(stored), 11, 0.2);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(place())) ++files;
  EXPECT_EQ(files, 1u) << "no part of a file is left beside it, nor the recorder's output";

  submit(*screen);
  EXPECT_EQ(alertTitle(), "Recording saved successfully");
  const auto uploads = requestsTo(uploadPath);
  ASSERT_EQ(uploads.size(), 1u);
  bool sentTheRecording = false;
  for (const auto& part : uploads[0].parts) {
    if (part.name == "file") sentTheRecording = part.content == platform::stringFromData(stored);
  }
  EXPECT_TRUE(sentTheRecording);
}

TEST_F(VoiceRecordingViewControllerTest, RecordingsAreReadableByTheirOwnerOnly) {
  auto screen = openRecorder();
  record(*screen, "Private", 11);
  const auto file = place() / "Private.m4a";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A recording not on the server exists nowhere else: made in its owner's place, it stays there
// through a sign-out, no other sign-in reads it, and the owner's next one finds it.
TEST_F(VoiceRecordingViewControllerTest, ARecordingStaysInItsOwnersPlaceThroughTheSessionsEnd) {
  adoptParticipant(7);
  auto screen = openRecorder();
  record(*screen, "Kept after a failure", 11);
  settle();
  const auto file = place() / "Kept after a failure.m4a";
  ASSERT_TRUE(std::filesystem::exists(file));
  const auto recorded = readFile(file);
  diaryImageCache().insert("diary/1.jpg", platform::UIImage::named("record"));

  LogoutViewModel().clearUserSession();
  EXPECT_EQ(readFile(file), recorded) << "nothing moves at a sign-out";
  EXPECT_EQ(diaryImageCache().byteCount(), 0u);
  EXPECT_TRUE(keptRecordings().empty());

  adoptParticipant(8);
  platform::UserDefaults::standard().set(std::int64_t{8}, SessionKey::userId);
  Stored::loggedIn.set(true);
  EXPECT_EQ(keptRecordings().size(), 0u) << "another participant finds nothing";
  LogoutViewModel().clearUserSession();
  adoptParticipant(7);
  platform::UserDefaults::standard().set(std::int64_t{7}, SessionKey::userId);
  EXPECT_EQ(keptRecordings().size(), 0u) << "nor the owner before the code is accepted";
  Stored::loggedIn.set(true);
  ASSERT_EQ(keptRecordings().size(), 1u);
  EXPECT_EQ(keptRecordings()[0].file, file) << "the owner finds it again";
}

// The reply accepting a recording comes after the participant has left the screen: the phone's
// copy goes all the same, so a sign-out does not tell it as not sent.
TEST_F(VoiceRecordingViewControllerTest, ARecordingAcceptedAfterTheScreenClosedIsNotToldAsUnsent) {
  backEnd.reply("POST", uploadPath,
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})").delayedBy(0.5));
  auto screen = openRecorder();
  record(*screen, "Walk", 11);
  const auto file = place() / "Walk.m4a";
  ASSERT_TRUE(std::filesystem::exists(file));
  submit(*screen);
  navigation->popViewController(false);
  settle();
  screen.reset();
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return requestsTo(uploadPath).size() == 1; }));
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return !std::filesystem::exists(file); }));
  EXPECT_EQ(keptRecordings().size(), 0u);
}

// A reply lost on its way back leaves it open whether the study has the recording: leaving the
// screen sends the same upload once more under its key, and the reply that accepts it removes the
// phone's copy before the screen goes. After an answered upload Back leaves at once.
TEST_F(VoiceRecordingViewControllerTest, LeavingAfterALostReplyAsksAgainUnderTheSameKey) {
  const char* saved = R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})";
  backEnd.replyInTurn("POST", uploadPath, {ScriptedReply(200, saved).droppedAfter(0), ScriptedReply(200, saved)});
  auto screen = openRecorder();
  record(*screen, "Walk", 11);
  const auto file = place() / "Walk.m4a";
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Please check network connection");
  dismissAlert();
  ASSERT_TRUE(std::filesystem::exists(file));

  screen->backBtn->sendActions(platform::UIControlEventTouchUpInside);
  settle();
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return navigation->topViewController() != screen; }));
  const auto sent = requestsTo(uploadPath);
  ASSERT_EQ(sent.size(), 2u);
  ASSERT_TRUE(sent[0].headers.value("Idempotency-Key"));
  EXPECT_EQ(sent[1].headers.value("Idempotency-Key"), sent[0].headers.value("Idempotency-Key"));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(keptRecordings().size(), 0u);

  auto answered = openRecorder();
  answered->backBtn->sendActions(platform::UIControlEventTouchUpInside);
  settle();
  EXPECT_NE(navigation->topViewController(), answered);
  EXPECT_EQ(requestsTo(uploadPath).size(), 2u) << "nothing unanswered, nothing sent";
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// Leaving after a lost reply, the send under the recording's key fails as well: with no answer the
// participant is told the study may have it, refused they are told it is not sent (in the back
// end's words), and they send it again or keep it. Kept, it stays on the phone as it was given,
// with its key, still in doubt when the last send had no answer. Every send is the same bytes
// under the same key.
TEST_F(VoiceRecordingViewControllerTest, ARecordingStillNotSentOnLeavingIsToldThenSentAgainOrKept) {
  const char* kept = "It is kept on this phone: send it again now, or keep it and send it later from My Diary.";
  const char* noAnswer = "No answer came from the study, so it may already have it. ";
  const char* saved = R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})";
  backEnd.replyInTurn(
      "POST", flareVoiceUploadPath,
      {ScriptedReply(200, saved).droppedAfter(0), ScriptedReply(200, saved).droppedAfter(0),
       ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":"Not saved today"}})"),
       ScriptedReply(400, R"({"error":{"code":400,"message":"You have stored as much as the study keeps."}})"),
       ScriptedReply(200, saved).droppedAfter(0)});
  auto screen = openRecorder(true);
  record(*screen, " Flare at night ", 11);
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Please check network connection");
  EXPECT_EQ(alertMessage(),
            "Your voice note may have been saved. It is kept on this phone, and sending it again never stores it "
            "twice.");
  dismissAlert();

  screen->backBtn->sendActions(platform::UIControlEventTouchUpInside);
  const struct {
    const char* title;
    std::string message;
  } resends[] = {{"Recording may have been saved", noAnswer},
                 {"Recording not sent", "Not saved today\n\n"},
                 {"Recording not sent", "You have stored as much as the study keeps.\n\n"},
                 {"Recording may have been saved", noAnswer}};
  for (const auto& resend : resends) {
    EXPECT_EQ(alertTitle(), resend.title) << resend.message;
    EXPECT_EQ(alertMessage(), resend.message + kept);
    EXPECT_EQ(driver.alert()->buttons, (std::vector<std::string>{"Keep", "Send Again"}));
    if (&resend != &resends[3]) tapAlertButton("Send Again");
  }
  tapAlertButton("Keep");
  EXPECT_EQ(topScreen(), "Root");

  const auto sent = requestsTo(flareVoiceUploadPath);
  ASSERT_EQ(sent.size(), 5u);
  for (const auto& each : sent) {
    EXPECT_EQ(each.headers.value("Idempotency-Key"), sent[0].headers.value("Idempotency-Key"));
    EXPECT_TRUE(each.body == sent[0].body) << "sent again byte for byte";
  }
  const auto onThePhone = keptRecordings();
  ASSERT_EQ(onThePhone.size(), 1u);
  EXPECT_EQ(onThePhone[0].file, place() / " Flare at night .m4a");
  EXPECT_EQ(onThePhone[0].title, "Flare at night") << "as it was given";
  EXPECT_EQ(onThePhone[0].path, flareVoiceUploadPath);
  EXPECT_TRUE(onThePhone[0].awaitingAnswer) << "kept, the last send had no answer: the study may have it";
  const auto bytes = readRecording(onThePhone[0].file);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(keyRecordingWasGivenUnder(onThePhone[0].file, *bytes)->key, sent[0].headers.value("Idempotency-Key"));
}

// Submitted offline, nothing leaves the phone: the recording is kept as it was meant (its title and
// the flare's call), not sent, and no answer is awaited for it.
TEST_F(VoiceRecordingViewControllerTest, ARecordingSubmittedOfflineIsKeptAsItWasMeantAndNotAwaited) {
  auto screen = openRecorder(true);
  record(*screen, " Flare at night ", 11);
  platform::Reachability::shared().setReachable(false);
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Please check network connection.");
  dismissAlert();
  EXPECT_TRUE(requestsTo(flareVoiceUploadPath).empty());
  const auto onThePhone = keptRecordings();
  ASSERT_EQ(onThePhone.size(), 1u);
  EXPECT_EQ(onThePhone[0].title, "Flare at night");
  EXPECT_EQ(onThePhone[0].path, flareVoiceUploadPath);
  EXPECT_FALSE(onThePhone[0].awaitingAnswer) << "it never left the phone";
}

// A recording the phone could not store exists only on the screen: Keep stays there, with Submit.
TEST_F(VoiceRecordingViewControllerTest, ARecordingThePhoneCouldNotStoreIsKeptOnTheScreenWhenNotSent) {
  backEnd.reply("POST", uploadPath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})").droppedAfter(0));
  NoRoom full;
  auto screen = openRecorder();
  record(*screen, "Walk", 11);
  EXPECT_EQ(alertTitle(), "The recording could not be saved on this phone.");
  tapAlertButton("OK");
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Please check network connection");
  EXPECT_EQ(alertMessage(), "Your voice note may have been saved. It is kept on this screen, and sending it again "
                            "never stores it twice.");
  dismissAlert();
  screen->backBtn->sendActions(platform::UIControlEventTouchUpInside);
  EXPECT_EQ(alertTitle(), "Recording may have been saved");
  EXPECT_EQ(alertMessage(), "No answer came from the study, so it may already have it. This phone could not store "
                            "it: send it again now, or keep it on this screen and submit it later.");
  tapAlertButton("Keep");
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_TRUE(screen->submitBtn->isEnabled());
  EXPECT_EQ(requestsTo(uploadPath).size(), 2u);
  EXPECT_THAT(unsentNotices(navigation), testing::ElementsAre("Your voice note 'Walk' may not have been saved."))
      << "it goes with the screen, and says so";
}

}  // namespace
}  // namespace app
