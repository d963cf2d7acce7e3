// The voice screen holds one thing: a new take after an upload whose reply was lost goes under that
// upload's key, so the server keeps one voice note holding the last take; a title typed with a take
// under way is named when the lock's "Forgot your passcode?" ends the session; and a finished take
// is on the phone, listed once, whichever change to its files after the Stop the program is killed
// at. The server's database and files are read after the walks.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>

#include "platform/foundation/app_folders.h"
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
constexpr const char* takeUpload = "userVoiceDiary/qirUploadUserVoice";

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// On the voice screen with a finished take, a new take under the same title.
// The counter still shows the first take's seconds as the second begins: the stop waits for more.
const std::vector<std::string> anotherTake = {"tap #recordButton", "wait-for UILabel \"12\" #timerLbl 60",
                                              "tap #recordButton", "wait-for Recorded"};

class VoiceTakeWalkTest : public ParticipantWalkTest {};

TEST_F(VoiceTakeWalkTest, ANewTakeAfterALostUploadIsStoredAsTheOneVoiceNote) {
  enrolThroughTheServer(takeEmail, takePassword);
  reachThroughAGateway();
  gateway->loseReply("POST", takeUpload, 1);
  // The phone's copy as the second upload leaves: the take the server must end up holding.
  auto sentSecond = std::make_shared<std::string>();
  auto uploads = std::make_shared<int>(0);
  auto guard = std::make_shared<std::mutex>();
  gateway->whenCallComes([this, sentSecond, uploads, guard](const std::string& method, const std::string& path) {
    if (method != "POST" || path != "/api/" + std::string(takeUpload)) return;
    const std::lock_guard lock(*guard);
    if (++*uploads != 2) return;
    const auto onThePhone = recordingsOnThePhone(folder / "phone");
    if (onThePhone.size() == 1) *sentSecond = bytesOf(onThePhone[0]);
  });

  ASSERT_EQ(walk(lines(joined({firstStart(takeEmail, takePassword), toMyDiary, voiceNoteRecorded("Night itch"),
                               {"wait-for Recorded", "tap #submitBtn", "wait-for [Retry] 30",
                                snapshot("take-1-lost"), "alert Retry", "wait-for-gone Loading"},
                               anotherTake,
                               {snapshot("take-2-again"), "tap #submitBtn",
                                "wait-for Recording saved successfully 30", "alert OK", "wait-for Night itch",
                                "wait-for-gone Loading", snapshot("take-3-my-diary")}}))),
            0)
      << output;
  EXPECT_EQ(gateway->lostReplies(), 1);
  EXPECT_THAT(printedAt("take-1-lost"), HasSubstr("may have been saved"));
  const std::string diary = printedAt("take-3-my-diary");
  EXPECT_EQ(occurrences(diary, "Night itch"), 1u) << "one row: " << diary;
  EXPECT_THAT(diary, Not(HasSubstr("Not sent")));

  const auto notes = storedRecords("voiceNote");
  ASSERT_EQ(notes.size(), 1u) << "the new take corrected the one in doubt";
  EXPECT_EQ(notes[0]["title"], "Night itch");
  study_server::Database database(folder / "server" / "study.sqlite3");
  const auto files = database.query("SELECT stored_name FROM files WHERE kind = 'voiceNote'");
  ASSERT_EQ(files.size(), 1u);
  ASSERT_FALSE(sentSecond->empty()) << "the second upload was seen leaving";
  EXPECT_TRUE(bytesOf(folder / "server" / "files" / study_server::textOf(files.at(0).at(0))) == *sentSecond)
      << "the stored file is the last take";
  EXPECT_TRUE(recordingsOnThePhone(folder / "phone").empty());
}

TEST_F(VoiceTakeWalkTest, ATitleWithATakeUnderWayIsNamedWhenTheLockIsOpenedByForgettingThePasscode) {
  enrolThroughTheServer(takeEmail, takePassword);
  ASSERT_EQ(walk(lines(joined({firstStart(takeEmail, takePassword), toMyDiary,
                               {"tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField Dry patch",
                                "tap #recordButton", "wait-for UILabel \"3\" #timerLbl 60", "background 600",
                                "wait-for Enter personal passcode", "tap #signoutLblBtn",
                                "wait-for Dry patch", snapshot("forgot-passcode")}}))),
            0)
      << output;
  const std::string shown = printedAt("forgot-passcode");
  EXPECT_THAT(shown, HasSubstr("'Dry patch' was not saved."));
  EXPECT_EQ(phoneSession(), "");
  EXPECT_EQ(storedVoiceNotesOf(folder / "server", 1), 0);
}

constexpr int killShards = 3;
// The snapshot whose file arms the count: taken while the take records, before the recorder ends it.
constexpr const char* armingSnapshot = "take-kill-armed";

class VoiceTakeKillPointsWalkTest : public ParticipantWalkTest, public testing::WithParamInterface<int> {
 protected:
  // A take recorded and stopped under the preload, the program ended at `point` (none: not at all).
  int takeWalk(std::optional<long> point, const fs::path& log) {
    programSettings = killAtFileChange(VELM_KILL_AT_FILE_CHANGE, log, armingSnapshot, point);
    const int status = walk(lines(joined(
        {secondStart(), toMyDiary,
         {"tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField Knee rash", "tap #recordButton",
          "wait-for UILabel \"3\" #timerLbl 60", snapshot(armingSnapshot), "wait-for UILabel \"11\" #timerLbl 60",
          "tap #recordButton", "wait-for Recorded", "tap #backBtn", "wait-for Not sent", "wait-for-gone Loading"}})));
    programSettings.clear();
    return status;
  }
};

TEST_P(VoiceTakeKillPointsWalkTest, AFinishedTakeIsListedOnceWhereverTheProgramIsKilledAfterTheStop) {
  enrolThroughTheServer(takeEmail, takePassword);
  ASSERT_EQ(walk(lines(firstStart(takeEmail, takePassword))), 0) << output;
  const fs::path before = folder / "phone-before-the-take";
  fs::copy(folder / "phone", before, fs::copy_options::recursive | fs::copy_options::copy_symlinks);

  ASSERT_EQ(takeWalk(std::nullopt, folder / "points.log"), 0) << output;
  const auto points = killPointsIn(folder / "points.log");
  ASSERT_FALSE(points.empty()) << "keeping a take changes the phone's files";
  std::cout << "The take's " << points.size() << " points:\n";
  for (const auto& each : points) std::cout << "  " << each << "\n";

  // Until the recorder's output takes its place whole there is no take yet: none is listed then.
  long outputWhole = 0;
  for (std::size_t at = 0; at < points.size(); ++at) {
    if (points[at].find("rename") != std::string::npos && points[at].ends_with("/.recording.m4a")) {
      outputWhole = static_cast<long>(at) + 1;
    }
  }
  ASSERT_GT(outputWhole, 0) << "the recorder's output is written aside and renamed into place";

  for (long point = 1 + GetParam(); point <= static_cast<long>(points.size()); point += killShards) {
    SCOPED_TRACE(points[static_cast<std::size_t>(point - 1)]);
    const std::size_t listed = point > outputWhole ? 1 : 0;
    fs::remove_all(folder / "phone");
    fs::copy(before, folder / "phone", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    EXPECT_NE(takeWalk(point, folder / ("point-" + std::to_string(point) + ".log")), 0) << "killed";
    const std::string step = "after-kill-" + std::to_string(point);
    const int status = walk(lines(joined(
        {secondStart(), toMyDiary, {listed ? "wait-for Knee rash" : "wait-for No entries yet", "wait-for-gone Loading",
                                    snapshot(step)}})));
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(occurrences(printedAt(step), "Knee rash"), listed) << printedAt(step);
    EXPECT_EQ(recordingsOnThePhone(folder / "phone").size(), listed);
  }
}

INSTANTIATE_TEST_SUITE_P(Shares, VoiceTakeKillPointsWalkTest, testing::Range(0, killShards));

}  // namespace
}  // namespace e2e
