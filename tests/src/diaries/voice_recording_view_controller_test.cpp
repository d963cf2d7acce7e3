// Recording a voice note: the record button's rules on the clock, the file it makes, the upload
// as the back end receives it, and every way the upload can end.
#include "src/diaries/voice_recording_view_controller.h"

#include <gmock/gmock.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/secure_file.h"
#include "platform/ui/document_picker_view_controller.h"
#include "platform/media/aac_file.h"
#include "platform/net/reachability.h"
#include "src/base/date_helpers.h"
#include "src/base/app_config.h"
#include "src/base/palette.h"
#include "src/base/session_store.h"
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

  const auto file = platform::AppFolders::documents() / " Morning walk .m4a";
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
      {ScriptedReply(200, "Bad gateway").typed("text/plain"),
       "Request is taking longer than expected. Please try restarting the app or check your internet connection", ""},
      {std::nullopt, "Please check network connection.", ""},
  };
  auto screen = openRecorder(true);
  record(*screen, "Flare", 11);
  const auto file = platform::AppFolders::documents() / "Flare.m4a";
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

// A documents folder that takes no file (a file in its place, which stops root as well as anyone):
// the finished recording is told, kept on screen and stored once there is room.
TEST_F(VoiceRecordingViewControllerTest, ARecordingThePhoneCannotStoreIsToldAndKeptToTryAgain) {
  backEnd.reply("POST", uploadPath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  const auto documents = platform::AppFolders::documents();
  std::filesystem::remove_all(documents);
  std::ofstream(documents) << "not a folder";
  auto screen = openRecorder();
  record(*screen, "Walk", 11);
  settle();
  EXPECT_EQ(alertTitle(), "The recording could not be saved on this phone.");
  tapAlertButton("Try Again");
  settle();
  EXPECT_EQ(alertTitle(), "The recording could not be saved on this phone.") << "still no room";
  EXPECT_EQ(screen->recordLabel->text(), "Recorded");
  EXPECT_FALSE(screen->submitBtn->isHidden());

  std::filesystem::remove(documents);
  platform::AppFolders::documents();
  tapAlertButton("Try Again");
  settle();
  const auto stored = readFile(documents / "Walk.m4a");
  ASSERT_TRUE(platform::audioDuration(stored)) << "stored whole once there is room";
  EXPECT_NEAR(*platform::audioDuration(stored), 11, 0.2);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(documents)) ++files;
  EXPECT_EQ(files, 1u) << "no part of a file is left beside it";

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
  const auto file = platform::AppFolders::documents() / "Private.m4a";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A recording not on the server exists nowhere else: a sign-out sets it aside for its owner, out
// of the next participant's documents folder, and the owner's next sign-in brings it back.
TEST_F(VoiceRecordingViewControllerTest, TheSessionResetSetsUnsentRecordingsAsideForTheirOwner) {
  adoptParticipant(7);
  auto screen = openRecorder();
  record(*screen, "Kept after a failure", 11);
  settle();
  const auto file = platform::AppFolders::documents() / "Kept after a failure.m4a";
  ASSERT_TRUE(std::filesystem::exists(file));
  const auto recorded = readFile(file);
  diaryImageCache().insert("diary/1.jpg", platform::UIImage::named("record"));

  LogoutViewModel().clearUserSession();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(diaryImageCache().byteCount(), 0u);
  EXPECT_EQ(readFile(heldRecordingsFolder(AppConfig::shared().apiBaseURL, 7) / "Kept after a failure.m4a"), recorded);

  adoptParticipant(8);
  EXPECT_EQ(keptRecordings().size(), 0u) << "another participant finds nothing";
  LogoutViewModel().clearUserSession();
  adoptParticipant(7);
  EXPECT_EQ(readFile(file), recorded) << "the owner finds it again";
}

// The reply accepting a recording comes after the participant has left the screen: the phone's
// copy goes all the same, so a sign-out does not tell it as not sent.
TEST_F(VoiceRecordingViewControllerTest, ARecordingAcceptedAfterTheScreenClosedIsNotToldAsUnsent) {
  backEnd.reply("POST", uploadPath,
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})").delayedBy(0.5));
  auto screen = openRecorder();
  record(*screen, "Walk", 11);
  const auto file = platform::AppFolders::documents() / "Walk.m4a";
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
  const auto file = platform::AppFolders::documents() / "Walk.m4a";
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

// The program ends between writing a recording's copy and renaming it; at the next start the
// participant signs out, and participants of this back end and of another sign in, one after the
// other: none finds anything of the first (documents, file picker, what comes back at sign-in),
// while the first, signing in again, finds their recording.
TEST_F(VoiceRecordingViewControllerTest, NothingOfAParticipantReachesAnotherOfEitherBackEnd) {
  const std::string home = AppConfig::shared().apiBaseURL;
  const std::string other = "http://127.0.0.1:1/other-study/api/";
  adoptParticipant(1);
  auto screen = openRecorder();
  record(*screen, "Kept", 11);
  settle();
  const auto documents = platform::AppFolders::documents();
  const auto kept = readFile(documents / "Kept.m4a");
  ASSERT_FALSE(kept.empty());
  std::ofstream(documents / "Itch notes.txt") << "the participant's own words";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::SecureFile::interruptBeforeRenameForTesting([](const std::filesystem::path&) {
      ::raise(SIGKILL);
      return true;
    });
    platform::SecureFile::write(recordingFileURL("Cut short"), "a whole recording, not yet renamed");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  navigation->popViewController(false);
  screen.reset();
  settle();

  platform::SecureFile::sweepTemporaryCopies();  // the next start
  LogoutViewModel().clearUserSession();
  const auto nothingOfTheFirst = [&](const std::string& who) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(documents)) found.push_back(entry.path().string());
    EXPECT_EQ(found, std::vector<std::string>{}) << who;
    EXPECT_TRUE(platform::UIDocumentPickerViewController::offeredFiles().empty()) << who;
    EXPECT_EQ(keptRecordings().size(), 0u) << who;
  };
  adoptParticipant(2);
  nothingOfTheFirst("participant 2 of the same back end");
  LogoutViewModel().clearUserSession();
  AppConfig::shared().apiBaseURL = other;
  adoptParticipant(1);
  nothingOfTheFirst("participant 1 of another back end");
  LogoutViewModel().clearUserSession();

  AppConfig::shared().apiBaseURL = home;
  adoptParticipant(1);
  EXPECT_EQ(readFile(documents / "Kept.m4a"), kept) << "the owner finds their recording again";
  EXPECT_TRUE(std::filesystem::exists(documents / "Itch notes.txt"));
  EXPECT_EQ(platform::UIDocumentPickerViewController::offeredFiles().size(), 2u) << "and no copy cut short";
}

// Recordings held by an earlier version under the participant's number alone go to the
// participant whose choices the phone keeps, of that back end only.
TEST_F(VoiceRecordingViewControllerTest, AnEarlierVersionsHeldFolderGoesToTheKeptOwnerOfTheirBackEndOnly) {
  const std::string home = AppConfig::shared().apiBaseURL;
  adoptParticipant(1);
  LogoutViewModel().clearUserSession();
  const auto unsorted = platform::AppFolders::library() / "Held recordings" / "1";
  std::filesystem::create_directories(unsorted);
  std::ofstream(unsorted / "Old.m4a") << "held before back ends were told apart";

  AppConfig::shared().apiBaseURL = "http://127.0.0.1:1/other-study/api/";
  adoptParticipant(1);
  EXPECT_EQ(keptRecordings().size(), 0u) << "participant 1 of another back end";
  LogoutViewModel().clearUserSession();
  AppConfig::shared().apiBaseURL = home;
  adoptParticipant(1);
  EXPECT_EQ(keptRecordings().size(), 1u) << "participant 1 of the back end that kept it";
  EXPECT_FALSE(std::filesystem::exists(unsorted));
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// Leaving after a lost reply, the send under the recording's key fails as well: the participant is
// told the recording is not sent (in the back end's words too, when it gave any), and sends it
// again or keeps it. Kept, it stays on the phone as it was given, for My Diary to send. Every send
// is the same bytes under the same key.
TEST_F(VoiceRecordingViewControllerTest, ARecordingStillNotSentOnLeavingIsToldThenSentAgainOrKept) {
  const char* kept = "It is kept on this phone: send it again now, or keep it and send it later from My Diary.";
  backEnd.replyInTurn(
      "POST", flareVoiceUploadPath,
      {ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})").droppedAfter(0), ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})").droppedAfter(0),
       ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":"Not saved today"}})"),
       ScriptedReply(400, R"({"error":{"code":400,"message":"You have stored as much as the study keeps."}})")});
  auto screen = openRecorder(true);
  record(*screen, " Flare at night ", 11);
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Please check network connection");
  dismissAlert();

  screen->backBtn->sendActions(platform::UIControlEventTouchUpInside);
  const struct {
    const char* message;
  } resends[] = {{""}, {"Not saved today\n\n"}, {"You have stored as much as the study keeps.\n\n"}};
  for (const auto& resend : resends) {
    EXPECT_EQ(alertTitle(), "Recording not sent") << resend.message;
    EXPECT_EQ(alertMessage(), std::string(resend.message) + kept);
    EXPECT_EQ(driver.alert()->buttons, (std::vector<std::string>{"Keep", "Send Again"}));
    if (resend.message != resends[2].message) tapAlertButton("Send Again");
  }
  tapAlertButton("Keep");
  EXPECT_EQ(topScreen(), "Root");

  const auto sent = requestsTo(flareVoiceUploadPath);
  ASSERT_EQ(sent.size(), 4u);
  for (const auto& each : sent) {
    EXPECT_EQ(each.headers.value("Idempotency-Key"), sent[0].headers.value("Idempotency-Key"));
    EXPECT_TRUE(each.body == sent[0].body) << "sent again byte for byte";
  }
  const auto onThePhone = keptRecordings();
  ASSERT_EQ(onThePhone.size(), 1u);
  EXPECT_EQ(onThePhone[0].file, platform::AppFolders::documents() / " Flare at night .m4a");
  EXPECT_EQ(onThePhone[0].title, "Flare at night") << "as it was given";
  EXPECT_EQ(onThePhone[0].path, flareVoiceUploadPath);
  EXPECT_FALSE(onThePhone[0].awaitingAnswer) << "kept by choice, it waits for the participant to send it";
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
  const auto documents = platform::AppFolders::documents();
  std::filesystem::remove_all(documents);
  std::ofstream(documents) << "not a folder";
  auto screen = openRecorder();
  record(*screen, "Walk", 11);
  EXPECT_EQ(alertTitle(), "The recording could not be saved on this phone.");
  tapAlertButton("OK");
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Please check network connection");
  dismissAlert();
  screen->backBtn->sendActions(platform::UIControlEventTouchUpInside);
  EXPECT_EQ(alertTitle(), "Recording not sent");
  EXPECT_EQ(alertMessage(), "This phone could not store it: send it again now, or keep it on this screen and submit it "
                            "later.");
  tapAlertButton("Keep");
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_TRUE(screen->submitBtn->isEnabled());
  EXPECT_EQ(requestsTo(uploadPath).size(), 2u);
}

}  // namespace
}  // namespace app
