/*
 * Takes the recorder, the AAC writer, WAV sources, the audio session and the streaming player
 * through whole scenarios, and judges the recordings by the bytes left on disk. The usual path is
 * to install the test clock, make a recorder, run the main loop for the seconds to be recorded,
 * stop, run the loop until idle and read the file back. The recorder's source, the session and the
 * player's journal are shared by the whole process, so the fixture resets them for each test.
 * Durations read from files are compared with a margin of 0.2 seconds.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <iterator>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/aac_file.h"
#include "platform/media/audio_source.h"
#include "platform/media/audio_recorder.h"
#include "platform/media/audio_session.h"
#include "platform/media/player.h"
#include "platform/ui/application_notifications.h"
#include "tests/support/app_test.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/test_back_end.h"

namespace platform {
namespace {

// A file that cannot be opened reads as empty Data, since the stream iterator is at its end from
// the start. A caller that must tell a missing file from an empty one has to check for existence
// itself.
Data readAll(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return Data(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Keeps one entry per callback, so comparing outcomes with a one-element vector checks both the
// result and that the recorder reported exactly once.
class Finished : public AVAudioRecorderDelegate {
 public:
  void audioRecorderDidFinishRecording(AVAudioRecorder&, bool successfully) override {
    outcomes.push_back(successfully);
  }
  std::vector<bool> outcomes;
};

class AudioRecordingTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The source and the session outlive a test, so one left behind by an earlier test would
    // otherwise feed this one. The player's journal is cleared only here, which makes
    // fetchedURLs() count from the start of the test.
    AVAudioRecorder::resetSource();
    AVAudioSession::sharedInstance().reset();
    AVPlayer::resetJournal();
  }
  void TearDown() override {
    AVAudioRecorder::resetSource();
    AVAudioSession::sharedInstance().reset();
    AppTest::TearDown();
  }
  // The mono 16 kHz AAC settings the recorder accepts; the refusal test changes a copy of them.
  AudioRecorderSettings speech() const { return {kAudioFormatMPEG4AAC, 16000, 1, AVAudioQualityMedium}; }

  // Records `seconds` of the current source into documents/<name> and answers the file's bytes.
  Data record(const std::string& name, double seconds) {
    // The test clock goes in before the recorder is made, so the whole recording is timed by it
    // and twelve seconds of sound need no twelve seconds of waiting.
    useTestClock();
    std::optional<MediaError> error;
    auto recorder = AVAudioRecorder::make(AppFolders::documents() / name, speech(), error);
    EXPECT_FALSE(error);
    // Empty Data lets the caller's own duration check fail, where going on would dereference a
    // null recorder.
    if (!recorder) return {};
    recorder->delegate = finished;
    recorder->record();
    RunLoop::main().runFor(seconds);
    recorder->stop();
    // Lets whatever stop() left queued on the main loop run, so both the file and the delegate's
    // outcomes are settled when the caller looks at them.
    RunLoop::main().runUntilIdle();
    return readAll(AppFolders::documents() / name);
  }
  // Belongs to the fixture because the recorder made in record() is gone when that returns, while
  // the outcomes are read afterwards. Outcomes pile up over several record() calls, so a test that
  // records twice clears them in between.
  std::shared_ptr<Finished> finished = std::make_shared<Finished>();
};

TEST_F(AudioRecordingTest, ARecordingIsAnMpeg4AacFileAsLongAsTheClockRan) {
  const Data file = record("Morning.m4a", 12);
  // The size check also keeps the iterators below inside the data. An MPEG-4 file opens with a
  // four-byte box size, then the type "ftyp" and the brand "M4A ", which are the eight bytes from
  // 4 to 12.
  ASSERT_GT(file.size(), 200u);
  EXPECT_EQ(stringFromData(Data(file.begin() + 4, file.begin() + 12)), "ftypM4A ");
  ASSERT_TRUE(audioDuration(file));
  EXPECT_NEAR(*audioDuration(file), 12.0, 0.2);
  EXPECT_EQ(finished->outcomes, std::vector<bool>{true});
}

// The same sound for the same time, recorded twice, is two recordings, as on the phone: each file
// carries the moment its recording began.
TEST_F(AudioRecordingTest, TwoTakesOfTheSameLengthAreTwoFiles) {
  useTestClock();
  std::vector<Data> takes;
  for (const char* name : {"First.m4a", "Second.m4a"}) {
    std::optional<MediaError> error;
    auto recorder = AVAudioRecorder::make(AppFolders::documents() / name, speech(), error);
    ASSERT_TRUE(recorder);
    recorder->record();
    RunLoop::main().runFor(11);
    recorder->stop();
    RunLoop::main().runUntilIdle();
    takes.push_back(readAll(AppFolders::documents() / name));
  }
  ASSERT_TRUE(audioDuration(takes[0]) && audioDuration(takes[1]));
  // Equal sizes show that the takes are equally long, so the inequality below must come from the
  // content. The first take uses up 11 seconds of the test clock, which gives the second a later
  // start.
  EXPECT_EQ(takes[0].size(), takes[1].size());
  EXPECT_NE(takes[0], takes[1]);
}

// As on the phone, preparing makes the file at the URL (owner-only), the recording goes into that
// very file, and nothing else is made beside it; a pause and the app's time in the background (an
// app without background audio records nothing there) are not in the recording.
TEST_F(AudioRecordingTest, TheRecordingGoesIntoTheFileMadeAtItsStartAndCountsOnlyTheTimeRecording) {
  useTestClock();
  const auto folder = AppFolders::documents();
  const auto file = folder / "Walk.m4a";
  std::optional<MediaError> error;
  auto recorder = AVAudioRecorder::make(file, speech(), error);
  ASSERT_TRUE(recorder);
  recorder->delegate = finished;
  // Nothing has been recorded yet at this point, so the file and its permissions are the work of
  // the preparation alone.
  ASSERT_TRUE(recorder->prepareToRecord());
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  recorder->record();
  RunLoop::main().runFor(3);
  recorder->pause();
  EXPECT_FALSE(recorder->isRecording());
  RunLoop::main().runFor(5);
  recorder->record();
  RunLoop::main().runFor(4);
  // Only the notification is posted; it has to stop the recording by itself, with no call to
  // pause().
  NotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
  EXPECT_FALSE(recorder->isRecording()) << "interrupted by the background";
  Clock::current().advance(600);
  // 3 seconds before the pause and 4 after it make 7. The 5 paused seconds and the 600 the clock
  // jumped in the background are left out.
  EXPECT_NEAR(recorder->currentTime(), 7, 0.01);
  // Goes on with the same recording, so the 2 seconds that follow bring the file to 7 + 2 = 9
  // seconds, and the delegate still hears of one ending.
  recorder->record();
  RunLoop::main().runFor(2);
  recorder->stop();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(finished->outcomes, std::vector<bool>{true});
  ASSERT_TRUE(audioDuration(readAll(file)));
  EXPECT_NEAR(*audioDuration(readAll(file)), 9, 0.2);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1u) << "ending the recording made no other file";
}

// As a phone's recorder, what is recorded is on disk as it goes: at every moment the file is a whole
// readable recording of at least the last checkpoint (never a part of one), a pause writes what
// was recorded before it, and the end makes no other file beside it.
TEST_F(AudioRecordingTest, WhileRecordingTheFileIsAWholeRecordingOfAtLeastTheLastCheckpoint) {
  useTestClock();
  const auto folder = AppFolders::documents();
  const auto file = folder / "Night.m4a";
  std::optional<MediaError> error;
  auto recorder = AVAudioRecorder::make(file, speech(), error);
  ASSERT_TRUE(recorder);
  recorder->delegate = finished;
  recorder->record();
  constexpr double every = AVAudioRecorder::checkpointInterval;
  // Stops one second short of the first checkpoint. The file is there but empty until then.
  RunLoop::main().runFor(every - 1);
  EXPECT_TRUE(readAll(file).empty()) << "nothing before the first checkpoint";
  for (int checkpoint = 1; checkpoint <= 3; ++checkpoint) {
    // The first pass runs only the missing second, (every - 1) + 1, and later passes a full
    // interval, so pass n always looks at the file after n * every seconds of recording.
    RunLoop::main().runFor(checkpoint == 1 ? 1 : every);
    const auto duration = audioDuration(readAll(file));
    ASSERT_TRUE(duration) << "checkpoint " << checkpoint;
    EXPECT_NEAR(*duration, checkpoint * every, 0.2);
    // Checked at each checkpoint because one that puts a new file in place of the old must carry
    // the owner-only permissions over.
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  RunLoop::main().runFor(2);
  recorder->pause();
  ASSERT_TRUE(audioDuration(readAll(file)));
  EXPECT_NEAR(*audioDuration(readAll(file)), 3 * every + 2, 0.2) << "a pause writes what was recorded";
  // Three intervals are long enough for checkpoints to fall due during the pause, and the file
  // must still hold 3 * every + 2 seconds.
  RunLoop::main().runFor(3 * every);
  EXPECT_NEAR(*audioDuration(readAll(file)), 3 * every + 2, 0.2) << "nothing recorded while paused";
  recorder->record();
  RunLoop::main().runFor(1);
  recorder->stop();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(finished->outcomes, std::vector<bool>{true});
  EXPECT_NEAR(*audioDuration(readAll(file)), 3 * every + 3, 0.2);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1u) << "no checkpoint's copy is left beside it";
}

// A disk that takes only 4 KiB more of a file (the file-size limit, its signal ignored as the app
// ignores it): the old recording stays whole under its name, and nothing is left beside it.
TEST_F(AudioRecordingTest, ARecordingThatDoesNotFitLeavesTheOldFileWholeAndNothingBesideIt) {
  const auto folder = AppFolders::documents();
  const auto file = folder / "Walk.m4a";
  // writeAACFile answers an error or nothing, so false means the write succeeded. This short
  // recording is written before the limit is lowered and serves as the old file to be kept.
  ASSERT_FALSE(writeAACFile(file, std::vector<float>(16000, 0.1f), 16000, 16000));
  const Data before = readAll(file);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
  // limit fails with an error instead, so it must be ignored before the limit is lowered.
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit changes. The hard limit stays as it was, which is what allows the process
  // to raise the soft one again afterwards.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit holds for every file this process writes, a redirected test log included, so the
  // result is kept here and examined after the limit and the signal handler are restored.
  const auto error = writeAACFile(file, std::vector<float>(16000 * 30, 0.1f), 16000, 64000);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);

  EXPECT_TRUE(error) << "a recording that does not fit is an error";
  EXPECT_EQ(readAll(file), before);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1u);
}

TEST_F(AudioRecordingTest, AWavSourceIsRecordedAndFollowedBySilence) {
  const auto wav = dataFolder() / "voice.wav";
  {
    // One second of 8 kHz stereo 16-bit PCM.
    std::ofstream out(wav, std::ios::binary);
    // WAV numbers are little-endian, so the lowest byte goes out first: put(8000, 4) writes 40 1F
    // 00 00 in hexadecimal.
    auto put = [&out](std::uint32_t value, int width) {
      for (int i = 0; i < width; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const std::uint32_t frames = 8000;
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus 8000 * 4 = 32000 bytes of samples.
    put(36 + frames * 4, 4);
    out << "WAVEfmt ";
    // In order: chunk size 16, format 1 for PCM, 2 channels, 8000 frames a second, 32000 bytes a
    // second, 4 bytes a frame, 16 bits a sample.
    put(16, 4), put(1, 2), put(2, 2), put(8000, 4), put(8000 * 4, 4), put(4, 2), put(16, 2);
    out << "data";
    put(frames * 4, 4);
    // Two samples per frame. The cast wraps the product to 16 bits, so sample 676 is 65572 - 65536
    // = 36, and the signal is a sawtooth.
    for (std::uint32_t i = 0; i < frames * 2; ++i) put(static_cast<std::uint16_t>(i * 97), 2);
  }
  // The block above has closed the stream by now, so the whole file is on disk before it becomes
  // the source.
  AVAudioRecorder::setSource(AudioSource::wavFile(wav));
  const Data file = record("Wav.m4a", 3);
  ASSERT_TRUE(audioDuration(file));
  EXPECT_NEAR(*audioDuration(file), 3.0, 0.2);

  // Has the RIFF and WAVE marks but no chunks. Making the recorder still succeeds, as record()
  // expects no error; the bad source shows only as a false outcome at the end.
  std::ofstream(dataFolder() / "broken.wav") << "RIFF????WAVE";
  AVAudioRecorder::setSource(AudioSource::wavFile(dataFolder() / "broken.wav"));
  finished->outcomes.clear();
  record("Broken.m4a", 1);
  EXPECT_EQ(finished->outcomes, std::vector<bool>{false});
}

TEST_F(AudioRecordingTest, AWavSourceIsBoundedByItsRateAndItsDataChunk) {
  // A mono 16-bit PCM file of `rate` whose data chunk holds `dataBytes` bytes.
  auto wav = [this](std::uint32_t rate, std::uint32_t dataBytes) {
    const auto file = dataFolder() / ("source-" + std::to_string(rate) + "-" + std::to_string(dataBytes) + ".wav");
    std::ofstream out(file, std::ios::binary);
    auto put = [&out](std::uint32_t value, int width) {
      for (int i = 0; i < width; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    out << "RIFF";
    put(36 + dataBytes, 4);
    out << "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    out << "data";
    put(dataBytes, 4);
    for (std::uint32_t i = 0; i < dataBytes; ++i) out.put(static_cast<char>(i * 31));
    // RIFF chunks start on even offsets, and the pad is not counted in the chunk's size.
    out.put(0);  // the pad byte of an odd chunk
    return AudioSource::wavFile(file);
  };
  struct Case {
    std::uint32_t rate, dataBytes;
    bool readable;
  };
  // 7999 and 8000 stand on either side of the lowest accepted rate. In the first case 4,000,000
  // bytes are 2,000,000 frames, which at 1 Hz last 2,000,000 seconds, or 32 billion samples at
  // 16000 Hz.
  const Case cases[] = {
      {1, 4'000'000, false},  // would ask for hundreds of gigabytes of samples
      {7999, 16'000, false},
      {8000, 0, true},        // an empty chunk is silence
      {8000, 1, true},        // so is one shorter than a frame
      {8000, 16'000, true},
  };
  for (const Case& c : cases) {
    // Fresh on each pass, so the error of a refused case cannot show up in a readable one.
    std::optional<MediaError> error;
    // Asks for 2 seconds at 16000 Hz, hence 32000 samples however little the file holds. The last
    // case has 8000 frames at 8000 Hz, one second, and is still answered in full length.
    const auto samples = wav(c.rate, c.dataBytes).samples(2, 16000, error);
    EXPECT_EQ(samples.has_value(), c.readable) << c.rate << " Hz, " << c.dataBytes << " bytes";
    EXPECT_EQ(error.has_value(), !c.readable) << c.rate << " Hz, " << c.dataBytes << " bytes";
    if (samples) {
      EXPECT_EQ(samples->size(), 32000u) << "two seconds at the asked rate";
    }
  }
}

TEST_F(AudioRecordingTest, ATimedRecordingEndsByItselfAndUnsupportedSettingsAreRefused) {
  useTestClock();
  std::optional<MediaError> error;
  auto recorder = AVAudioRecorder::make(AppFolders::documents() / "Timed.m4a", speech(), error);
  ASSERT_TRUE(recorder);
  recorder->delegate = finished;
  recorder->recordForDuration(10);
  // Runs 5 seconds past the requested 10 without calling stop(), so the ending and the successful
  // outcome come from the recorder's own timing.
  RunLoop::main().runFor(15);
  EXPECT_FALSE(recorder->isRecording());
  EXPECT_EQ(finished->outcomes, std::vector<bool>{true});
  EXPECT_NEAR(*audioDuration(readAll(AppFolders::documents() / "Timed.m4a")), 10.0, 0.2);

  AudioRecorderSettings stereo = speech();
  stereo.numberOfChannels = 2;
  EXPECT_FALSE(AVAudioRecorder::make(AppFolders::documents() / "a.m4a", stereo, error));
  EXPECT_TRUE(error);
  EXPECT_FALSE(AVAudioRecorder::make(AppFolders::documents() / "missing" / "a.m4a", speech(), error));
  // Well-formed text that is not audio, such as an error body from a server, has no duration.
  EXPECT_FALSE(audioDuration(dataFromString(R"({"error":{"message":"not found"}})")));
}

TEST_F(AudioRecordingTest, ThePermissionIsAskedOnceAndAnsweredOffTheMainThread) {
  auto& session = AVAudioSession::sharedInstance();
  EXPECT_FALSE(session.setCategory(AVAudioSessionCategoryPlayAndRecord, AVAudioSessionModeDefault,
                                   AVAudioSessionCategoryOptionDefaultToSpeaker));
  session.setRecordPermissionAnswer(false);
  // The answers arrive on another thread, hence the atomics. onMain starts as true so that the
  // final check fails if the first callback never ran.
  std::atomic<int> answers = 0;
  std::atomic<bool> onMain = true;
  session.requestRecordPermission([&](bool granted) {
    onMain = RunLoop::isMainThread();
    EXPECT_FALSE(granted);
    ++answers;
  });
  session.setRecordPermissionAnswer(true);
  session.requestRecordPermission([&](bool granted) {
    EXPECT_FALSE(granted) << "the first answer stands";
    ++answers;
  });
  // There is no other wait in this test: the counts are read right after reset(), so both answers
  // must have been delivered by the time it returns. It also puts the permission back to
  // undetermined.
  session.reset();
  EXPECT_EQ(answers, 2);
  EXPECT_FALSE(onMain);
  EXPECT_EQ(session.recordPermission(), AVAudioSessionRecordPermission::undetermined);
}

TEST_F(AudioRecordingTest, APlayerStreamsTheSoundAndTellsTimeAndTheEnd) {
  testing_support::TestBackEnd server;
  // Besides supplying the sound, record() installs the test clock that the playing time below runs
  // on.
  const Data sound = record("Stream.m4a", 3);
  server.reply("GET", "/voice.m4a", testing_support::ScriptedReply(200, stringFromData(sound)).typed("audio/mp4"));
  auto item = std::make_shared<AVPlayerItem>(server.baseURL() + "voice.m4a");
  auto player = AVPlayer::make(item);
  std::vector<TimeInterval> ticks;
  auto token = player->addPeriodicTimeObserver(1, [&](TimeInterval now) { ticks.push_back(now); });
  int ends = 0;
  auto endToken = NotificationCenter::defaultCenter().addObserver(AVPlayerItemDidPlayToEndTimeNotification, item.get(),
                                                                  [&](const Notification&) { ++ends; });
  EXPECT_TRUE(std::isnan(item->duration()));
  player->play();
  // The reply comes from a server, so the test waits for the status to change rather than running
  // the loop for a fixed time. Waiting for "not unknown" also ends on a failure, which the next
  // line then reports.
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return item->status() != AVPlayerItem::Status::unknown; }));
  ASSERT_EQ(item->status(), AVPlayerItem::Status::readyToPlay);
  EXPECT_NEAR(item->duration(), 3.0, 0.2);
  RunLoop::main().runFor(1.5);
  player->pause();
  RunLoop::main().runFor(10);
  // Of the 1.5 seconds played, only the mark at 1 second is a whole interval, and the 10 paused
  // seconds add no tick.
  EXPECT_EQ(ticks.size(), 1u);
  EXPECT_NEAR(item->currentTime(), 1.5, 1e-6);
  player->play();
  // About 1.5 seconds of sound remain, so 5 seconds run well past the end. The end must be
  // announced once and leave the rate at 0.
  RunLoop::main().runFor(5);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(player->rate(), 0);
  // One fetch covers loading, the pause and the second play(). This is checked before the missing
  // item is played, which is a request of its own.
  EXPECT_EQ(AVPlayer::fetchedURLs(), std::vector<std::string>{server.baseURL() + "voice.m4a"});

  // The server was given no reply for this path, so the item must leave the unknown status by
  // failing.
  auto missing = AVPlayer::make(std::make_shared<AVPlayerItem>(server.baseURL() + "missing.m4a"));
  missing->play();
  ASSERT_TRUE(testing_support::waitOnMainLoop(
      [&] { return missing->currentItem()->status() != AVPlayerItem::Status::unknown; }));
  EXPECT_EQ(missing->currentItem()->status(), AVPlayerItem::Status::failed);
}

}  // namespace
}  // namespace platform
