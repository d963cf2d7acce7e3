// A take is the participant's until they let it go: it goes on behind the alerts and the lock
// (the time away records nothing) and the server keeps one record holding the whole take; a take
// still recording when the lock's Sign out or "Forgot your passcode?" ends the session, or when the
// program quits, is stopped and kept for its owner, told so (the quit at the next start), and sent
// once they sign in again; one recording when the program is killed is kept as far as the
// recorder had it on disk, told at the next start, and sent; and a take stopped is on the
// phone, listed once, whichever change to its files from the Stop to the list the program is
// killed at. The server's database and files are read after the walks.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <regex>

#include "platform/foundation/app_folders.h"
#include "platform/media/aac_file.h"
#include "platform/media/audio_recorder.h"
#include "tests/e2e/kill_points.h"
#include "tests/e2e/kept_recording_walks.h"
#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

namespace fs = std::filesystem;

constexpr const char* takeEmail = "tess@example.org";
constexpr const char* takePassword = "Secret#T4";

class VoiceTakeWalkTest : public ParticipantWalkTest {
 protected:
  // The one voice note the server keeps: its length in seconds as the server read it from the
  // file.
  std::int64_t storedLength() const {
    const auto notes = storedRecords("voiceNote");
    EXPECT_EQ(notes.size(), 1u);
    return notes.empty() ? 0 : notes[0].value("duration", std::int64_t{0});
  }

  // A take is at least as long as the count the screen showed at its Stop, less the part of a second
  // a pause leaves uncounted. It may be longer: the one-second timer skips the seconds a busy main
  // loop could not fire in time, as the phone's does, so on a loaded machine the count falls a few
  // seconds behind; never minutes.
  static constexpr std::int64_t countMayFallBehind = 60;

  // The seconds the screen's counter showed at `step`: what the program itself counted, however
  // late the script's Stop arrived on a loaded machine.
  std::int64_t countShownAt(const std::string& step) const {
    const std::string shown = printedAt(step);
    std::smatch count;
    EXPECT_TRUE(std::regex_search(shown, count, std::regex("UILabel \"([0-9]+)\" #timerLbl"))) << shown;
    return count.empty() ? -1 : std::stoll(count[1].str());
  }

  // The one voice note the server keeps, titled `title`, at least `seconds` long, its file holding
  // exactly `keptBytes`: the take as the phone kept it.
  void expectTheOneVoiceNote(const std::string& title, std::int64_t seconds, const std::string& keptBytes) const {
    const auto notes = storedRecords("voiceNote");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].value("title", ""), title);
    EXPECT_GE(notes[0].value("duration", std::int64_t{0}), seconds) << "at least what the phone showed or kept";
    study_server::Database database(folder / "server" / "study.sqlite3");
    const auto stored = database.query("SELECT stored_name FROM files WHERE kind = 'voiceNote'");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(fileBytes(folder / "server" / "files" / study_server::textOf(stored[0][0])) == keptBytes)
        << "the study holds the take as the phone kept it";
  }
};

TEST_F(VoiceTakeWalkTest, ATakeGoesOnBehindTheAlertsAndIsStoredWhole) {
  enrolThroughTheServer(takeEmail, takePassword);
  ASSERT_EQ(walk(lines(joined({firstStart(takeEmail, takePassword), toMyDiary,
                               {"tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField Knee rash",
                                "tap #recordButton", "wait-for UILabel \"3\" #timerLbl 60", "tap #notificationBtn",
                                "wait-for NotificationsViewController", "wait-for-gone Loading",
                                // Seconds spent behind the alerts on purpose: they must be in the take.
                                snapshot("take-alerts"), "wait 3", "tap #backBtn", "wait-for Knee rash",
                                "wait-for UILabel \"20\" #timerLbl 60", snapshot("take-back"), "tap #recordButton",
                                "wait-for Recorded", snapshot("take-stopped"), "tap #submitBtn", "wait-for Recording saved successfully 30",
                                "alert OK", "wait-for #addVoiceNoteBtn"}}))),
            0)
      << output;
  EXPECT_THAT(printedAt("take-back"), HasSubstr("Recording"));
  const std::int64_t counted = countShownAt("take-stopped");
  EXPECT_GE(counted, 20) << "the counter went on behind the alerts";
  const std::int64_t length = storedLength();
  EXPECT_GE(length, counted - 1) << "the whole take, the time behind the alerts in it";
  EXPECT_LE(length, counted + countMayFallBehind);
  EXPECT_TRUE(recordingsOnThePhone(folder / "phone").empty());
}

TEST_F(VoiceTakeWalkTest, ATakeGoesOnAfterTheLockWithoutTheTimeAway) {
  enrolThroughTheServer(takeEmail, takePassword);
  ASSERT_EQ(walk(lines(joined({firstStart(takeEmail, takePassword), toMyDiary,
                               {"tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField Knee rash",
                                "tap #recordButton", "wait-for UILabel \"5\" #timerLbl 60"},
                               tenMinutesAwayAndBack,
                               {"wait-for UILabel \"12\" #timerLbl 60", snapshot("take-unlocked"), "tap #recordButton",
                                "wait-for Recorded", snapshot("take-stopped"), "tap #submitBtn", "wait-for Recording saved successfully 30",
                                "alert OK", "wait-for #addVoiceNoteBtn"}}))),
            0)
      << output;
  const std::int64_t counted = countShownAt("take-stopped");
  EXPECT_GE(counted, 12);
  const std::int64_t length = storedLength();
  EXPECT_GE(length, counted - 1) << "the take before and after the lock";
  EXPECT_LE(length, counted + countMayFallBehind) << "the ten minutes away are not in it";
  EXPECT_LT(counted, 600) << "nor in the count";
}

// The lock's two ways out: its Sign out, and "Forgot your passcode?".
class TakeAtTheLocksWayOutWalkTest : public VoiceTakeWalkTest, public testing::WithParamInterface<const char*> {};

TEST_P(TakeAtTheLocksWayOutWalkTest, ATakeRecordingIsKeptToldAndSentForItsOwnerAfterSigningInAgain) {
  enrolThroughTheServer(takeEmail, takePassword);
  ASSERT_EQ(walk(lines(joined({firstStart(takeEmail, takePassword), toMyDiary,
                               {"tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField Dry patch",
                                "tap #recordButton", "wait-for UILabel \"3\" #timerLbl 60", "background 600",
                                "wait-for Enter personal passcode", std::string("tap ") + GetParam(),
                                "wait-for Dry patch", snapshot("lock-way-out-kept")}}))),
            0)
      << output;
  const std::string told = printedAt("lock-way-out-kept");
  EXPECT_THAT(told, HasSubstr("'Dry patch' was not saved. It is kept on this phone for when you sign in again."));
  EXPECT_THAT(told, Not(HasSubstr("recording 'Dry patch'"))) << "the take is told once, as kept";
  EXPECT_EQ(phoneSession(), "");
  EXPECT_EQ(storedVoiceNotesOf(folder / "server", 1), 0);
  const auto kept = recordingsOnThePhone(folder / "phone");
  ASSERT_EQ(kept.size(), 1u) << "kept in its owner's place";
  EXPECT_EQ(kept[0].filename(), "Dry patch.m4a");
  EXPECT_FALSE(fs::exists(kept[0].parent_path() / ".recording.m4a")) << "no unfinished output left beside it";
  const std::string keptBytes = fileBytes(kept[0]);

  // The owner signs in again: My Diary lists the take as not sent, and its Send stores it once.
  ASSERT_EQ(walk(lines(joined({signInCommands(takeEmail, takePassword), toMyDiary,
                               {"wait-for Not sent 30", "wait-for-gone Loading", snapshot("lock-way-out-listed"),
                                "tap Send", "wait-for Recording saved successfully 30", "alert OK",
                                "wait-for-gone Not sent", "wait-for Dry patch"}}))),
            0)
      << output;
  EXPECT_THAT(printedAt("lock-way-out-listed"), HasSubstr("Dry patch"));
  expectTheOneVoiceNote("Dry patch", 3, keptBytes);
  EXPECT_TRUE(recordingsOnThePhone(folder / "phone").empty());
}

INSTANTIATE_TEST_SUITE_P(WaysOut, TakeAtTheLocksWayOutWalkTest, testing::Values("#signoutBtnOutlt", "#signoutLblBtn"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.index == 0 ? "SignOut" : "ForgotPasscode");
                         });

TEST_F(VoiceTakeWalkTest, ATakeRecordingWhenTheProgramQuitsIsKeptAndToldAtTheNextStart) {
  enrolThroughTheServer(takeEmail, takePassword);
  // The script ends with the take under way: the program quits there.
  ASSERT_EQ(walk(lines(joined({firstStart(takeEmail, takePassword), toMyDiary,
                               {"tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField Night itch",
                                "tap #recordButton", "wait-for UILabel \"4\" #timerLbl 60"}}))),
            0)
      << output;
  const auto kept = recordingsOnThePhone(folder / "phone");
  ASSERT_EQ(kept.size(), 1u) << "what was recorded is kept";
  EXPECT_EQ(kept[0].filename(), "Night itch.m4a");
  const std::string keptBytes = fileBytes(kept[0]);

  ASSERT_EQ(walk(lines(joined({{"wait-for Enter personal passcode", "type #passcodeTextField1 " + std::string(passcode),
                                "tap #submitBtn", "wait-for Kept on this phone", snapshot("quit-told"), "alert OK",
                                "wait-for Apple health", "alert NO", "wait-for POEM"},
                               toMyDiary,
                               {"wait-for Not sent 30", "wait-for-gone Loading", "tap Send",
                                "wait-for Recording saved successfully 30", "alert OK", "wait-for-gone Not sent"}}))),
            0)
      << output;
  EXPECT_THAT(printedAt("quit-told"), HasSubstr("Your recording 'Night itch' was still going when the app closed."));
  expectTheOneVoiceNote("Night itch", 4, keptBytes);

  // Told once: the start after that says nothing of it.
  ASSERT_EQ(walk(lines(joined({secondStart(), {snapshot("quit-told-once")}}))), 0) << output;
  EXPECT_EQ(output.find("was still going when the app closed"), std::string::npos);
}

// The recorder's output a killed program left on the phone, read as the phone holds it; empty when none.
std::string recorderOutputLeftOn(const fs::path& phone) {
  for (const auto& entry : fs::recursive_directory_iterator(phone)) {
    if (entry.path().filename() == ".recording.m4a") return fileBytes(entry.path());
  }
  return {};
}

// Killed while recording (no will-terminate: the system's kill), at the first change to its files
// after the counter showed 12: the recorder's checkpoint that would come next, or anything before
// it. What the recorder had on disk is the take: kept at the next start, told once as a quit's take
// is, and sent whole.
TEST_F(VoiceTakeWalkTest, ATakeRecordingWhenTheProgramIsKilledIsKeptAsFarAsRecordedAndToldAtTheNextStart) {
  enrolThroughTheServer(takeEmail, takePassword);
  programSettings = killAtFileChange(VELM_KILL_AT_FILE_CHANGE, folder / "kill.log", "take-recording", 1);
  EXPECT_NE(walk(lines(joined({firstStart(takeEmail, takePassword), toMyDiary,
                               {"tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField Night itch",
                                "tap #recordButton", "wait-for UILabel \"12\" #timerLbl 60", snapshot("take-recording"),
                                "wait-for UILabel \"30\" #timerLbl 60"}}))),
            0)
      << "killed: " << output;
  programSettings.clear();
  ASSERT_TRUE(recordingsOnThePhone(folder / "phone").empty()) << "not kept before the next start";
  const std::string leftBytes = recorderOutputLeftOn(folder / "phone");
  const auto left = platform::audioDuration(platform::Data(leftBytes.begin(), leftBytes.end()));
  ASSERT_TRUE(left) << "what the recorder left is a whole recording";
  // The checkpoint at 10 s comes before the count's twelfth tick on the same loop; a checkpoint
  // lacks only the few frames still in the encoder.
  EXPECT_GE(*left, 2 * platform::AVAudioRecorder::checkpointInterval - 0.25);

  ASSERT_EQ(walk(lines(joined({{"wait-for Enter personal passcode", "type #passcodeTextField1 " + std::string(passcode),
                                "tap #submitBtn", "wait-for Kept on this phone", snapshot("kill-told"), "alert OK",
                                "wait-for Apple health", "alert NO", "wait-for POEM"},
                               toMyDiary,
                               {"wait-for Not sent 30", "wait-for-gone Loading", snapshot("kill-listed"), "tap Send",
                                "wait-for Recording saved successfully 30", "alert OK", "wait-for-gone Not sent"}}))),
            0)
      << output;
  EXPECT_THAT(printedAt("kill-told"), HasSubstr("Your recording 'Night itch' was still going when the app closed. It is "
                                                "kept on this phone: send it from My Diary."));
  EXPECT_EQ(occurrences(printedAt("kill-listed"), "Night itch"), 1u) << printedAt("kill-listed");
  expectTheOneVoiceNote("Night itch", static_cast<std::int64_t>(*left), leftBytes);

  ASSERT_EQ(walk(lines(joined({secondStart(), {snapshot("kill-told-once")}}))), 0) << output;
  EXPECT_EQ(output.find("was still going when the app closed"), std::string::npos);
}

constexpr int killShards = 3;
// The snapshot whose file arms the count: taken right before the Stop.
constexpr const char* armingSnapshot = "take-kill-armed";

class VoiceTakeKillPointsWalkTest : public ParticipantWalkTest, public testing::WithParamInterface<int> {
 protected:
  // A take recorded and stopped under the preload, then My Diary, the program ended at `point`
  // (none: not at all).
  int takeWalk(std::optional<long> point, const fs::path& log) {
    programSettings = killAtFileChange(VELM_KILL_AT_FILE_CHANGE, log, armingSnapshot, point);
    const int status = walk(lines(joined(
        {secondStart(), toMyDiary,
         {"tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField Knee rash", "tap #recordButton",
          "wait-for UILabel \"11\" #timerLbl 60", snapshot(armingSnapshot), "tap #recordButton", "wait-for Recorded",
          "tap #backBtn", "wait-for Not sent", "wait-for-gone Loading"}})));
    programSettings.clear();
    return status;
  }
};

TEST_P(VoiceTakeKillPointsWalkTest, AStoppedTakeIsListedOnceWhereverTheProgramIsKilledFromTheStopToTheList) {
  enrolThroughTheServer(takeEmail, takePassword);
  ASSERT_EQ(walk(lines(firstStart(takeEmail, takePassword))), 0) << output;
  const fs::path before = folder / "phone-before-the-take";
  fs::copy(folder / "phone", before, fs::copy_options::recursive | fs::copy_options::copy_symlinks);

  ASSERT_EQ(takeWalk(std::nullopt, folder / "points.log"), 0) << output;
  const auto points = killPointsIn(folder / "points.log");
  ASSERT_FALSE(points.empty()) << "keeping a take changes the phone's files";
  std::cout << "The take's " << points.size() << " points:\n";
  for (const auto& each : points) std::cout << "  " << each << "\n";

  // Until the take's note says it was stopped, the phone cannot tell a kill at the Stop from one
  // while recording: the next start tells it as a take still going.
  const auto noted = std::ranges::find_if(
      points, [](const std::string& each) { return each.find("rename") != std::string::npos && each.ends_with("/.recording.take"); });
  ASSERT_NE(noted, points.end()) << "the Stop is noted beside the take";
  const long stopNoted = 1 + static_cast<long>(noted - points.begin());
  for (long point = 1 + GetParam(); point <= static_cast<long>(points.size()); point += killShards) {
    SCOPED_TRACE(points[static_cast<std::size_t>(point - 1)]);
    fs::remove_all(folder / "phone");
    fs::copy(before, folder / "phone", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    EXPECT_NE(takeWalk(point, folder / ("point-" + std::to_string(point) + ".log")), 0) << "killed";
    const std::string step = "after-kill-" + std::to_string(point);
    std::vector<std::string> start = secondStart();
    if (point <= stopNoted) start.insert(start.begin() + 3, {"wait-for Kept on this phone", "alert OK"});
    const int status = walk(lines(joined(
        {start, toMyDiary, {"wait-for Knee rash", "wait-for-gone Loading", snapshot(step)}})));
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(occurrences(printedAt(step), "Knee rash"), 1u) << printedAt(step);
    EXPECT_EQ(recordingsOnThePhone(folder / "phone").size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Shares, VoiceTakeKillPointsWalkTest, testing::Range(0, killShards));

}  // namespace
}  // namespace e2e
