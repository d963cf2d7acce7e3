// Recording a voice note: the record button's rules on the clock, the file it makes, the upload
// as the back end receives it, and every way the upload can end.
#include "src/diaries/voice_recording_view_controller.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/foundation/clock.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/secure_file.h"
#include "platform/foundation/user_defaults.h"
#include "platform/media/aac_file.h"
#include "platform/net/reachability.h"
#include "platform/ui/application_notifications.h"
#include "src/base/date_helpers.h"
#include "src/base/app_config.h"
#include "src/base/palette.h"
#include "src/base/session_store.h"
#include "src/base/unsent_words.h"
#include "src/components/calendar_cells.h"
#include "src/components/submit_in_doubt.h"
#include "src/diaries/recording_file.h"
#include "src/diaries/voice_upload_body.h"
#include "tests/src/diaries/voice_recording_screen_test.h"

namespace app {
namespace {

using testing::MatchesRegex;
using testing_support::ScriptedReply;

// Today is highlighted whatever fraction of a second the clock reads.
TEST_F(VoiceRecordingViewControllerTest, TheWeekStripHighlightsToday) {
  // Forty steps of about 59.5 minutes run from noon on 14 May to about 02:41 UTC on 16 May, so the
  // days on either side of two UTC midnights are covered. The odd increment also gives each step
  // its own fraction of a second: step 1 ends in .12, step 8 in .99.
  const platform::Date noon(1715688000);  // 2024-05-14 12:00 UTC
  for (int step = 0; step < 40; ++step) {
    const platform::Date now(noon.timeIntervalSince1970() + step * 3571.123456789);
    // The clock is set before the screen opens, because the strip is built from the time it reads
    // then. Each step opens a new screen, so no highlight is carried over from the step before.
    useTestClock(now);
    auto screen = openRecorder();
    settle();
    auto& collection = *screen->weekStrip->calendarCollectionView;
    std::vector<std::string> highlighted;
    for (int item = 0; item < collection.numberOfItems(0); ++item) {
      auto cell = std::dynamic_pointer_cast<CalendarCell>(collection.cellForItem({0, item}));
      // A highlighted cell is known by its background colour alone. An item that gives no cell, or
      // one of another type, is passed over.
      if (cell && cell->bgDayView->backgroundColor() == appCyan()) {
        highlighted.push_back(cell->dayOfMonth->text().value_or(""));
      }
    }
    // Comparing against a list of one entry catches three faults at once: no day highlighted, more
    // than one highlighted, or the wrong one.
    EXPECT_EQ(highlighted, std::vector<std::string>{std::to_string(CalendarHelper().dayOfMonth(now))}) << step;
  }
}

// Follows one take from the tap to its removal. The title is typed with a space at each end to
// show where it is trimmed and where it is kept as typed.
TEST_F(VoiceRecordingViewControllerTest, ARecordingOfTwelveSecondsIsUploadedAndThenRemoved) {
  backEnd.reply("POST", uploadPath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  auto screen = openRecorder();
  EXPECT_TRUE(screen->submitBtn->isHidden());
  typeTitle(*screen, " Morning walk ");
  tapRecord(*screen);
  EXPECT_EQ(screen->recordLabel->text(), "Recording");
  // The tap at 5 seconds does not stop the take, so the 7 seconds after it bring the counter to
  // 12. Had that tap stopped the take, the label would have changed and the file would hold about
  // 5 seconds.
  wait(5);
  tapRecord(*screen);
  EXPECT_EQ(screen->recordLabel->text(), "Recording") << "a tap within ten seconds is ignored";
  wait(7);
  EXPECT_EQ(screen->timerLbl->text(), "12");
  tapRecord(*screen);
  EXPECT_EQ(screen->recordLabel->text(), "Recorded");
  EXPECT_FALSE(screen->submitBtn->isHidden());

  // The file on the phone is named by the title exactly as typed, spaces included, while the title
  // sent further down is trimmed to "Morning walk".
  const auto file = place() / " Morning walk .m4a";
  // The bytes are read before Submit because an accepted upload removes the file. The name and
  // content of the uploaded part are checked against this copy.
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
  // Finds a part by its name whatever order the parts come in. A missing one gives an empty part,
  // so the checks below fail on their values instead of reading something that is not there.
  auto part = [&](const std::string& name) {
    for (const auto& each : uploads[0].parts) {
      if (each.name == name) return each;
    }
    return testing_support::ReceivedPart{};
  };
  EXPECT_EQ(part("title").content, "Morning walk");
  EXPECT_EQ(part("title").contentType, "");
  // The uploaded file name is worked out from the recording's bytes and not from its title, which
  // travels in its own part.
  EXPECT_EQ(part("file").fileName, recordingName(bytes) + ".m4a");
  EXPECT_EQ(part("file").contentType, "application/octet-stream");
  // The comparison sits inside EXPECT_TRUE, so a mismatch prints the message and not the whole
  // binary content.
  EXPECT_TRUE(part("file").content == platform::stringFromData(bytes)) << "the file part holds the recording";
  EXPECT_FALSE(std::filesystem::exists(file)) << "the saved recording is not kept on the phone";

  tapAlertButton("OK");
  EXPECT_EQ(topScreen(), "Root");
  EXPECT_FALSE(isFromSideMenu);
}

// One take goes through all five failures on the same screen, so each row also shows that the row
// before left the take there to be submitted again. The unreadable reply comes last because it
// leaves the take in doubt, and a Submit after that reads the study's lists before it sends.
TEST_F(VoiceRecordingViewControllerTest, AFailedUploadKeepsTheRecordingAndSubmitCanBeTappedAgain) {
  const struct {
    std::optional<ScriptedReply> reply;  // none: the network is unreachable
    const char* title;
    const char* message;
  } failures[] = {
      {std::nullopt, "Please check network connection.", ""},
      {ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":"Upload quota reached"}})"), "Failed",
       "Upload quota reached"},
      // The back end's own reason, as the text note and the photo diary show theirs.
      {ScriptedReply(400, R"({"error":{"code":400,"message":"You have stored as much as the study keeps."}})"),
       "Failed", "You have stored as much as the study keeps."},
      // A server out of room says so, in words the participant can act on.
      {ScriptedReply(507, R"({"error":{"code":507,"message":"The study's server has no room to store this now. Please try again later."}})"),
       "Failed", "The study's server has no room to store this now. Please try again later."},
      // A reply that cannot be read tells nothing of what the study kept.
      {ScriptedReply(200, "Bad gateway").typed("text/plain"), "Your voice note 'Flare' may have been saved",
       inDoubtMessage},
  };
  auto screen = openRecorder(true);
  // Eleven seconds is just past the ten within which a tap on the record button is ignored, so the
  // second tap in `record` does stop the take.
  record(*screen, "Flare", 11);
  const auto file = place() / "Flare.m4a";
  for (const auto& failure : failures) {
    // Set anew for each row: off for the row with no reply, on for those with one. The last row
    // has a reply, so the network is left reachable when the loop ends.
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
  // Five rows give four uploads, since the offline Submit sends nothing.
  EXPECT_EQ(requestsTo("flareTask/uploadUserFlareVoice").size(), 4u);
}

TEST_F(VoiceRecordingViewControllerTest, AFinishedTakeStaysSendableWheneverTheScreenShowsAgain) {
  backEnd.reply("POST", uploadPath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  auto screen = openRecorder();
  // Covered and uncovered as the passcode lock does, before the take, with it, and once sent.
  auto coverAndUncover = [&] {
    // A full-screen cover takes the screen beneath it out of view, so dismissing it runs that
    // screen's appearance code again. A sheet that left the screen visible would not test this.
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
  // Appearing again must not put the screen back to its state before recording: Submit stays
  // visible and the label still says the take is there.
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
  // Submit is hidden until there is a take, so the test shows it by hand to reach the check behind
  // it.
  screen->submitBtn->setHidden(false);
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Please record an audio");
  dismissAlert();

  // The title is "Walk" by now, so this tap does start a take, and the Submit after it meets the
  // rule about a recording still under way.
  tapRecord(*screen);
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Please stop the recording to submit it");
  dismissAlert();

  wait(300);
  EXPECT_EQ(screen->recordLabel->text(), "Recorded") << "five minutes end a recording by themselves";
  EXPECT_EQ(screen->timerLbl->text(), "300");
  // Five more seconds would read 305 if the counter had gone on past the limit.
  wait(5);
  EXPECT_EQ(screen->timerLbl->text(), "300") << "the counter has stopped";
  // A title of spaces alone counts as empty once trimmed. The finished take does not get round
  // this: Submit checks the title again, in words slightly different from those of the record
  // button.
  typeTitle(*screen, "   ");
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Please enter the title");
  dismissAlert();
  // Covers each refused Submit above: none of them reached the back end.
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
  // The answer may come on a later turn of the main loop, so the test waits for it before tapping
  // Record. A tap made without permission starts no take.
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return screen->isPermission; }));
  typeTitle(*screen, "Walk");
  tapRecord(*screen);
  EXPECT_EQ(screen->recordLabel->text(), "Recording");
}

// A take is the participant's until they stop it: the alerts pushed over the screen, the app's
// time in the background and a cover as the lock's leave it recording (the background itself
// records nothing), and Back asks before it stops it; stopped there, it is kept on the phone whole.
TEST_F(VoiceRecordingViewControllerTest, ATakeGoesOnWhereverTheParticipantGoesUntilTheyStopIt) {
  auto screen = openRecorder();
  typeTitle(*screen, "Walk");
  tapRecord(*screen);
  wait(3);
  screen->notificationBtn->sendActions(platform::UIControlEventTouchUpInside);
  settle();
  EXPECT_EQ(topScreen(), "NotificationsViewController");
  wait(10);
  navigation->popViewController(false);
  settle();
  EXPECT_EQ(screen->timerLbl->text(), "13") << "counted on behind the alerts";
  EXPECT_EQ(screen->recordLabel->text(), "Recording");
  // The button must still show the stop image after the return, or the participant would see a
  // start button over a take that is running.
  ASSERT_TRUE(screen->recordButton->image(platform::UIControlStateNormal));
  EXPECT_EQ(screen->recordButton->image(platform::UIControlStateNormal)->name(), "icons8-stop-circled-50");

  auto& center = platform::NotificationCenter::defaultCenter();
  center.post(platform::UIApplicationDidEnterBackgroundNotification);
  // The clock jumps between the two notifications, so these 120 seconds pass while the app counts
  // as being in the background.
  platform::Clock::current().advance(120);
  center.post(platform::UIApplicationWillEnterForegroundNotification);
  wait(2);
  auto cover = std::make_shared<platform::UIViewController>();
  cover->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  screen->present(cover, false);
  wait(2);
  cover->dismiss(false);
  settle();
  ASSERT_TRUE(screen->audioRecorder);
  EXPECT_TRUE(screen->audioRecorder->isRecording());
  // The take is 3 + 10 + 2 + 2 = 17 seconds long. With the time in the background counted, it
  // would be about 137.
  EXPECT_NEAR(screen->audioRecorder->currentTime(), 17, 1) << "the two minutes away are not in it";

  screen->backBtn->sendActions(platform::UIControlEventTouchUpInside);
  EXPECT_EQ(alertTitle(), "Your recording is still going");
  tapAlertButton("Keep Recording");
  // One more second after choosing to go on shows that the question itself did not stop the take,
  // and brings its length to 18.
  wait(1);
  EXPECT_TRUE(screen->audioRecorder && screen->audioRecorder->isRecording());
  EXPECT_EQ(navigation->topViewController(), screen);
  screen->backBtn->sendActions(platform::UIControlEventTouchUpInside);
  tapAlertButton("Stop and Keep");
  // The file is read once the screen has left, as "Stop and Keep" has the take to finish and store
  // first.
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return navigation->topViewController() != screen; }));
  const auto kept = readFile(place() / "Walk.m4a");
  ASSERT_TRUE(platform::audioDuration(kept)) << "kept on the phone";
  EXPECT_NEAR(*platform::audioDuration(kept), 18, 1) << "the whole take";
  EXPECT_EQ(keptRecordings().size(), 1u);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST_F(VoiceRecordingViewControllerTest, ARecordingThatCouldNotBeWrittenIsNotOffered) {
  // The file is a twelve-byte RIFF header with no format or data chunk after it, so the recorder
  // has no audio to read from it. The temporary stream closes at the end of this statement, so the
  // file is complete before it is set as the source.
  std::ofstream(dataFolder() / "broken.wav") << "RIFF????WAVE";
  platform::AVAudioRecorder::setSource(platform::AudioSource::wavFile(dataFolder() / "broken.wav"));
  auto screen = openRecorder();
  record(*screen, "Walk", 11);
  settle();
  EXPECT_EQ(alertTitle(), "The recording could not be saved on this phone.");
  dismissAlert();
  EXPECT_EQ(screen->recordLabel->text(), "Record");
  EXPECT_TRUE(screen->submitBtn->isHidden());
  // Submit is shown by hand to prove that nothing of the failed take is still held: the screen
  // answers as if no recording had been made. A take that was recorded but found no room to be
  // stored is treated differently and stays on offer.
  screen->submitBtn->setHidden(false);
  submit(*screen);
  EXPECT_EQ(alertTitle(), "Please record an audio");
}

// The recorder's file cannot be made (something else lies where it goes): the participant is told,
// and the screen is as it was before the tap; Record works once the way is clear.
TEST_F(VoiceRecordingViewControllerTest, ATakeThatCannotBeginIsToldAndLeavesTheScreenAsItWas) {
  const auto blocked = place() / ".recording.m4a";
  // A folder with something inside it lies at the recorder's output path. Because it is not empty,
  // neither a plain remove nor a file renamed onto it can clear it.
  std::filesystem::create_directories(blocked / "in the way");
  auto screen = openRecorder();
  typeTitle(*screen, "Walk");
  // The second tap shows that the first failure left nothing behind: it is refused in the same
  // way, with no take half begun.
  for (int tap = 0; tap < 2; ++tap) {
    tapRecord(*screen);
    ASSERT_FALSE(screen->audioRecorder) << "no take under way";
    EXPECT_EQ(alertTitle(), "The recording could not be started.");
    dismissAlert();
    EXPECT_EQ(screen->recordLabel->text(), "Record");
    EXPECT_TRUE(screen->submitBtn->isHidden());
    wait(3);
    EXPECT_EQ(screen->timerLbl->text(), "0") << "no take is counted";
  }
  std::filesystem::remove_all(blocked);
  record(*screen, "Walk", 11);
  settle();
  EXPECT_EQ(screen->recordLabel->text(), "Recorded");
  ASSERT_TRUE(platform::audioDuration(readFile(place() / "Walk.m4a")));
}

// A phone that takes no file: the finished recording is told, kept on screen and stored once there
// is room.
TEST_F(VoiceRecordingViewControllerTest, ARecordingThePhoneCannotStoreIsToldAndKeptToTryAgain) {
  backEnd.reply("POST", uploadPath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  auto screen = openRecorder();
  {
    // While this object lives, storing a file under its title fails, but the recorder's own output
    // is still written. Its destructor lifts the limit at the closing brace, which is why the
    // first "Try Again" fails and the one after the block succeeds.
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
  // This answers the alert left open by the second failure. The take was still held by the screen,
  // so it can be stored now without being recorded again.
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
  // Starts false so that an upload with no "file" part fails too, and not just one whose content
  // differs.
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
  // The permissions are compared as a whole, so any further bit, for the group or for others,
  // fails the test.
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A recording not on the server exists nowhere else: made in its owner's place, it stays there
// through a sign-out, no other sign-in reads it, and the owner's next one finds it.
TEST_F(VoiceRecordingViewControllerTest, ARecordingStaysInItsOwnersPlaceThroughTheSessionsEnd) {
  // The participant must be 7, because `place()` names the folder of participant 7.
  adoptParticipant(7);
  auto screen = openRecorder();
  record(*screen, "Kept after a failure", 11);
  settle();
  const auto file = place() / "Kept after a failure.m4a";
  ASSERT_TRUE(std::filesystem::exists(file));
  const auto recorded = readFile(file);
  // Something is put in the image cache first, so that the empty cache after the sign-out shows it
  // was cleared. The sign-out drops cached images and leaves the recording.
  diaryImageCache().insert("diary/1.jpg", platform::UIImage::named("record"));

  LogoutViewModel().clearUserSession();
  EXPECT_EQ(readFile(file), recorded) << "nothing moves at a sign-out";
  EXPECT_EQ(diaryImageCache().byteCount(), 0u);
  // The file is still on the disk, yet nothing is listed while nobody is signed in.
  EXPECT_TRUE(keptRecordings().empty());

  adoptParticipant(8);
  platform::UserDefaults::standard().set(std::int64_t{8}, SessionKey::userId);
  Stored::loggedIn.set(true);
  EXPECT_EQ(keptRecordings().size(), 0u) << "another participant finds nothing";
  LogoutViewModel().clearUserSession();
  adoptParticipant(7);
  // The stored id already matches the folder here, but the signed-in flag is still off after the
  // sign-out, so the list stays empty until the flag is set below.
  platform::UserDefaults::standard().set(std::int64_t{7}, SessionKey::userId);
  EXPECT_EQ(keptRecordings().size(), 0u) << "nor the owner before the code is accepted";
  Stored::loggedIn.set(true);
  ASSERT_EQ(keptRecordings().size(), 1u);
  EXPECT_EQ(keptRecordings()[0].file, file) << "the owner finds it again";
}

// The reply accepting a recording comes after the participant has left the screen: the phone's
// copy goes all the same, so a sign-out does not tell it as not sent.
TEST_F(VoiceRecordingViewControllerTest, ARecordingAcceptedAfterTheScreenClosedIsNotToldAsUnsent) {
  // Half a second of delay leaves time to pop the screen before the reply comes.
  backEnd.reply("POST", uploadPath,
                ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})").delayedBy(0.5));
  auto screen = openRecorder();
  record(*screen, "Walk", 11);
  const auto file = place() / "Walk.m4a";
  ASSERT_TRUE(std::filesystem::exists(file));
  submit(*screen);
  navigation->popViewController(false);
  settle();
  // Popping drops the navigation's hold on the screen and this drops the test's own, so removing
  // the file must not depend on either of them keeping it alive.
  screen.reset();
  // First the upload is seen to arrive, then the file to go. The order tells a copy removed after
  // acceptance from a request that was dropped along with the screen.
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return requestsTo(uploadPath).size() == 1; }));
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return !std::filesystem::exists(file); }));
  EXPECT_EQ(keptRecordings().size(), 0u);
}

}  // namespace
}  // namespace app

