// A participant with a recording kept on the phone signs out, and the program is killed at each
// change the Logout makes to its files (found by a preload that counts them: every call that
// creates, renames, truncates or removes a file or a folder, from a snapshot taken just before the
// Logout is confirmed). After each kill another participant signs in on the phone (through the
// lock's sign-out when the kill left the first one signed in): nothing of the first is listed, and
// nothing is stored for them; then the owner signs in and sends the recording, stored once. The
// points are shared among a few tests, each on its own phone and server, so they run side by side.
#include <gmock/gmock.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/user_defaults.h"
#include "tests/e2e/kill_points.h"
#include "tests/e2e/kept_recording_walks.h"
#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

namespace fs = std::filesystem;

constexpr const char* killedOwnerEmail = "kim@example.org";
constexpr const char* killedOwnerPassword = "Secret#K8";
constexpr const char* nextEmail = "lou@example.org";
constexpr const char* nextPassword = "Secret#L9";
constexpr int killShards = 4;
// The snapshot whose file arms the count: taken with the Logout's question on screen.
constexpr const char* armingSnapshot = "kill-points-armed";

class LogoutKillPointsWalkTest : public ParticipantWalkTest, public testing::WithParamInterface<int> {
 protected:
  // Runs the Logout under the preload, ended at `point` (none: not at all), its points in `log`.
  int logoutWalk(std::optional<long> point, const fs::path& log) {
    programSettings = killAtFileChange(VELM_KILL_AT_FILE_CHANGE, log, armingSnapshot, point);
    const int status = walk(lines(joined(
        {secondStart(), logoutFromTheSideMenu,
         {"wait-for Kept on this phone", snapshot(armingSnapshot), "alert Logout", "wait-for #emailAddressTextField",
          "settle"}})));
    programSettings.clear();
    return status;
  }
  // Whether the phone, as the program left it, starts signed in.
  bool phoneStartsSignedIn() const {
    platform::AppFolders::setDataRoot(folder / "phone");
    platform::UserDefaults::resetStandard();
    const auto stored = platform::UserDefaults::standard().object("loggedIn");
    const auto* flag = stored ? stored->as<bool>() : nullptr;
    return flag && *flag;
  }
  // The server's sessions as they stand, kept in a table beside them; `restoreSessions` puts them
  // back, so a phone restored to a moment finds its session alive again, whatever a Logout ended.
  void keepSessions() const {
    study_server::Database database(folder / "server" / "study.sqlite3");
    database.run("CREATE TABLE sessions_kept AS SELECT * FROM sessions");
  }
  void restoreSessions() const {
    study_server::Database database(folder / "server" / "study.sqlite3");
    database.run("DELETE FROM sessions");
    database.run("INSERT INTO sessions SELECT * FROM sessions_kept");
    database.run("DELETE FROM ended_sessions WHERE token_digest IN (SELECT token_digest FROM sessions_kept)");
  }
  // The phone and the server's sessions as they were before the first Logout.
  void restoreTheMomentBeforeTheLogout(const fs::path& phone) const {
    fs::remove_all(folder / "phone");
    fs::copy(phone, folder / "phone", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    restoreSessions();
  }
};

TEST_P(LogoutKillPointsWalkTest, AKillAtAnyPointOfALogoutHandsNoRecordingToTheNextParticipant) {
  enrolThroughTheServer(killedOwnerEmail, killedOwnerPassword);
  enrolThroughTheServer(nextEmail, nextPassword, "Lou", "Next");
  // The owner records a voice note and keeps it on the phone, not sent; the program then ends.
  ASSERT_EQ(walk(lines(joined({firstStart(killedOwnerEmail, killedOwnerPassword), toMyDiary,
                               voiceNoteRecorded("Evening itch"),
                               {"tap #backBtn", "wait-for Not sent", "wait-for-gone Loading"}}))),
            0)
      << output;
  const fs::path before = folder / "phone-before-the-logout";
  fs::copy(folder / "phone", before, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  keepSessions();

  // The Logout counted whole: its points.
  ASSERT_EQ(logoutWalk(std::nullopt, folder / "points.log"), 0) << output;
  const auto points = killPointsIn(folder / "points.log");
  ASSERT_FALSE(points.empty()) << "the Logout changes the phone's files";
  RecordProperty("points", static_cast<int>(points.size()));
  std::cout << "The Logout's " << points.size() << " points:\n";
  for (const auto& each : points) std::cout << "  " << each << "\n";

  // Each point is tried whatever became of the one before, so every point that fails is told.
  for (long point = 1 + GetParam(); point <= static_cast<long>(points.size()); point += killShards) {
    SCOPED_TRACE(points[static_cast<std::size_t>(point - 1)]);
    restoreTheMomentBeforeTheLogout(before);
    const std::int64_t ownersBefore = storedVoiceNotesOf(folder / "server", 1);
    const fs::path log = folder / ("point-" + std::to_string(point) + ".log");
    EXPECT_NE(logoutWalk(point, log), 0) << "killed";
    const auto reached = killPointsIn(log);
    EXPECT_TRUE(!reached.empty() && reached.back() == points[static_cast<std::size_t>(point - 1)])
        << "killed where it was counted: " << output;

    // Left signed in, the phone starts behind the owner's lock: whoever holds it signs them out there.
    if (phoneStartsSignedIn() &&
        walk(lines({"wait-for Enter personal passcode", "tap #signoutLblBtn", "wait-for #emailAddressTextField",
                    "settle"})) != 0) {
      ADD_FAILURE() << "the lock's sign-out: " << output;
      continue;
    }
    const std::string other = "kill-" + std::to_string(point) + "-other";
    const std::string owner = "kill-" + std::to_string(point) + "-owner";
    const int status = walk(lines(joined(
        {signInCommands(nextEmail, nextPassword), toMyDiary,
         {"wait-for No entries yet", "wait-for-gone Loading", snapshot(other)}, logoutFromTheSideMenu,
         {"wait-for #emailAddressTextField"}, signInCommands(killedOwnerEmail, killedOwnerPassword), toMyDiary,
         {"wait-for Not sent", "wait-for-gone Loading", "tap Send", "wait-for Recording saved successfully 30",
          "alert OK", "wait-for-gone Not sent", "wait-for Evening itch", "wait-for-gone Loading", snapshot(owner)}})));
    EXPECT_EQ(status, 0) << output;
    EXPECT_THAT(printedAt(other), Not(HasSubstr("Evening itch")));
    EXPECT_EQ(storedVoiceNotesOf(folder / "server", 2), 0) << "nothing stored for the next participant";
    EXPECT_EQ(storedVoiceNotesOf(folder / "server", 1), ownersBefore + 1) << "the owner's recording stored once";
    EXPECT_THAT(recordingsOnThePhone(folder / "phone"), testing::IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Shares, LogoutKillPointsWalkTest, testing::Range(0, killShards));

}  // namespace
}  // namespace e2e
