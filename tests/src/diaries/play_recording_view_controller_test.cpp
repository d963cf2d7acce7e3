// Playing a voice note: the week strip around its day, streaming with time and progress on the
// clock, pausing, the end, and the addresses it refuses.
#include "src/diaries/play_recording_view_controller.h"

#include <gmock/gmock.h>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/calendar.h"
#include "platform/media/aac_file.h"
#include "src/base/palette.h"
#include "src/components/calendar_cells.h"
#include "tests/src/diaries/diaries_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

class PlayRecordingViewControllerTest : public DiariesScreenTest {
 protected:
  // The base set-up comes first because the clock and the scripted server are used on top of it.
  void SetUp() override {
    DiariesScreenTest::SetUp();
    useTestClock(platform::Date::now());
    // Three seconds of silence as the back end stores a recording.
    const auto file = platform::AppFolders::temporary() / "three.m4a";
    // 48000 samples at 16000 a second make the three seconds. The result is expected to be false,
    // which here means that the file was written.
    ASSERT_FALSE(platform::writeAACFile(file, std::vector<float>(48000, 0.0f), 16000, 16000));
    std::ifstream stream(file, std::ios::binary);
    backEnd.server.reply(
        "GET", "/voice/three.m4a",
        ScriptedReply(200, std::string(std::istreambuf_iterator<char>(stream), {})).typed("audio/mp4"));
  }
  // The base address already ends in a slash, so what is added has none; the result matches the
  // path scripted in SetUp.
  std::string address() const { return backEnd.server.baseURL() + "voice/three.m4a"; }
  // Path and date are optional because a missing value and an empty one are different cases. The
  // duration "0:04" differs from the three-second stream, so a label tells whether it shows the
  // entry's figure or the stream's.
  std::shared_ptr<PlayRecordingViewController> openPlayer(std::optional<std::string> path,
                                                          std::optional<std::string> date) {
    return pushScreen<PlayRecordingViewController>("PlayRecordingViewController",
                                                   [&](PlayRecordingViewController& screen) {
                                                     screen.filename = "Morning";
                                                     screen.recordingPath = path;
                                                     screen.taskDate = date;
                                                     screen.fileDuration = "0:04";
                                                   });
  }
  static void tapPlay(PlayRecordingViewController& screen) {
    screen.mPlayButton->sendActions(platform::UIControlEventTouchUpInside);
    settle();
  }
  // Waits until the stream has been read and has played its first second.
  void awaitFirstSecond(PlayRecordingViewController& screen) {
    // Any status other than unknown ends the wait, a failed load included. A failed assertion here
    // returns only from this helper, and the calling test goes on.
    ASSERT_TRUE(testing_support::waitOnMainLoop([&] {
      return screen.player && screen.player->currentItem()->status() != platform::AVPlayerItem::Status::unknown;
    }));
    // This one second is what the later checks count on: "0:01" elapsed and a third of the slider.
    platform::RunLoop::main().runFor(1);
  }
  // Gives each day's number in order, with a star when its background is the highlight colour, as
  // in "14*". A strip without cells gives an empty list.
  static std::vector<std::string> strip(PlayRecordingViewController& screen) {
    std::vector<std::string> days;
    auto& collection = *screen.weekStrip->calendarCollectionView;
    for (int i = 0; i < collection.numberOfItems(0); ++i) {
      auto cell = std::dynamic_pointer_cast<CalendarCell>(collection.cellForItem({0, i}));
      const bool highlighted = cell->bgDayView->backgroundColor() == appCyan();
      days.push_back(cell->dayOfMonth->text().value_or("") + (highlighted ? "*" : ""));
    }
    return days;
  }
};

TEST_F(PlayRecordingViewControllerTest, TheStripShowsTheWeekOfTheEntrysDay) {
  // 14 May 2024 is a Tuesday, so its week runs from Sunday the 12th to Saturday the 18th.
  auto screen = openPlayer(address(), "2024-05-14 10:20:30.123");
  EXPECT_THAT(strip(*screen), testing::ElementsAre("12", "13", "14*", "15", "16", "17", "18"));
  EXPECT_EQ(screen->weekStrip->monthYearLabel->text(), "May\n2024");
  EXPECT_EQ(screen->mAddTitleTextField->text(), "Morning");
  EXPECT_EQ(screen->endProgressLbl->text(), "0:04");

  auto undated = openPlayer(address(), "");
  EXPECT_EQ(strip(*undated).size(), 7u) << "an unreadable date shows the current week";
  EXPECT_TRUE(platform::Calendar::current().isDateInToday(undated->selectedDate));
  // With no date at all the strip has no cells, unlike the empty date above, which falls back to
  // today.
  auto dateless = openPlayer(address(), std::nullopt);
  EXPECT_TRUE(strip(*dateless).empty());
}

TEST_F(PlayRecordingViewControllerTest, PlayStreamsOnceShowsProgressAndEndsAtTheStart) {
  auto screen = openPlayer(address(), "2024-05-14 10:20:30.123");
  tapPlay(*screen);
  // The second tap comes while the stream is still loading. It must neither start a second player
  // nor change the label, which the single fetched address below confirms.
  tapPlay(*screen);
  EXPECT_EQ(screen->mPlayLabel->text(), "Play") << "loading";
  awaitFirstSecond(*screen);
  EXPECT_EQ(platform::AVPlayer::fetchedURLs(), std::vector<std::string>{address()}) << "one player for two taps";
  EXPECT_EQ(screen->mPlayLabel->text(), "Stop");
  EXPECT_EQ(screen->startProgressLbl->text(), "0:01");
  EXPECT_EQ(screen->endProgressLbl->text(), "0:03") << "the stream's own length once known";
  // One second of three is about 0.33 on a slider that ends at 1; the tolerance of 0.05 allows
  // about 0.15 seconds either way.
  EXPECT_NEAR(screen->mProgressSlider->value(), 1.0 / 3, 0.05);
  EXPECT_TRUE(screen->mWaveImageView->image());

  // Two seconds are left, so running three passes the end. The player is then released and the
  // label and wave image go back, while the slider stays at its full value.
  platform::RunLoop::main().runFor(3);
  EXPECT_EQ(screen->mProgressSlider->value(), 1.0f);
  EXPECT_EQ(screen->mPlayLabel->text(), "Play");
  EXPECT_FALSE(screen->player);
  EXPECT_FALSE(screen->mWaveImageView->image());
}

TEST_F(PlayRecordingViewControllerTest, LeavingPausesAndTheSecondTapOnReturnResumes) {
  auto screen = openPlayer(address(), "2024-05-14 10:20:30.123");
  tapPlay(*screen);
  awaitFirstSecond(*screen);
  screen->notificationBtn->sendActions(platform::UIControlEventTouchUpInside);
  settle();
  // Five seconds is longer than the whole recording: had it gone on playing, it would have ended
  // and released the player. A position still at one second shows that it was paused.
  platform::RunLoop::main().runFor(5);
  navigation->popViewController(false);
  settle();
  // The label still reads "Stop" although playback is paused. The first tap therefore only turns
  // it to "Play", and it takes the second to set the rate back to 1.
  EXPECT_EQ(screen->mPlayLabel->text(), "Stop");
  EXPECT_NEAR(screen->player->currentItem()->currentTime(), 1, 0.01) << "paused while away";
  tapPlay(*screen);
  EXPECT_EQ(screen->mPlayLabel->text(), "Play");
  tapPlay(*screen);
  EXPECT_EQ(screen->mPlayLabel->text(), "Stop");
  EXPECT_EQ(screen->player->rate(), 1);

  // Moving the slider seeks in the recording: 0 brings the position from about one second back to
  // the start.
  screen->mProgressSlider->simulateSlide(0.0f);
  EXPECT_NEAR(screen->player->currentItem()->currentTime(), 0, 0.01);
}

TEST_F(PlayRecordingViewControllerTest, OnlyHttpsOrThisMachinesAddressesAreStreamedAndTheRestSayWhy) {
  // Each path fails in its own way: plain http to another host, a file address, a bare path with
  // no scheme, https with no host, and nothing at all. The other tests stream over the local test
  // server's address.
  for (const std::string& path : {std::string("http://example.org/note.m4a"), std::string("file:///etc/passwd"),
                                  std::string("/etc/passwd"), std::string("https:///no-host"), std::string("")}) {
    auto screen = openPlayer(path, std::nullopt);
    tapPlay(*screen);
    EXPECT_FALSE(screen->player) << path;
    EXPECT_EQ(alertTitle(), "Recording not available") << path;
    dismissAlert();
  }
  // Settling once more before counting lets a late fetch show up. The player's own list and the
  // back end's requests are both checked, since an address on another host would never reach the
  // test server.
  settle();
  EXPECT_TRUE(platform::AVPlayer::fetchedURLs().empty());
  EXPECT_TRUE(backEnd.requests().empty());
}

TEST_F(PlayRecordingViewControllerTest, AStreamThatCannotBeLoadedSaysSoAndPlaysAgainFromTheStart) {
  // No reply is scripted for this path, so the address is accepted and the failure comes only from
  // loading it. That is why the test waits for the alert instead of checking right after the tap.
  auto screen = openPlayer(backEnd.server.baseURL() + "voice/missing.m4a", std::nullopt);
  tapPlay(*screen);
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return !alertTitle().empty(); }));
  EXPECT_EQ(alertTitle(), "Recording not available");
  EXPECT_EQ(alertMessage(), "The recording could not be loaded. Please try again later.");
  // The player is gone and the label is back to "Play", the same state as before the first tap.
  EXPECT_FALSE(screen->player);
  EXPECT_EQ(screen->mPlayLabel->text(), "Play");
}

}  // namespace
}  // namespace app
