// A voice note whose reply was lost on Submit, and every read of the study's list after it lost
// too, is in doubt, and stays one thing: nothing of it is sent again while no read can tell,
// every word about it says it may have been saved (the alerts, My Diary's row, the Logout's
// question), another participant's session in between sees nothing of it, and once its owner,
// signed in again, taps Send and a read finds its bytes, it is told saved with nothing sent: the
// server keeps one record and one file, listed once, on our server and on the study's own back
// end alike. The server's database is read after the walks.
#include <gmock/gmock.h>

#include <atomic>
#include <memory>

#include "tests/e2e/kept_recording_walks.h"
#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* doubtOwnerEmail = "nora@example.org";
constexpr const char* doubtOwnerPassword = "Secret#N6";
constexpr const char* doubtOtherEmail = "omar@example.org";
constexpr const char* doubtOtherPassword = "Secret#O7";
constexpr const char* doubtUpload = "userVoiceDiary/qirUploadUserVoice";
// The owner's voice list: the owner enrolled first, as participant 1.
constexpr const char* doubtOwnersList = "userVoiceDiary/getUserVoiceDiaries/1";

// Run against our server and as the study's own back end answers (true), which knows no keys.
class RecordingInDoubtWalkTest : public ParticipantWalkTest, public testing::WithParamInterface<bool> {
 protected:
  // The recordings' files the server keeps, by its database.
  std::int64_t storedFiles() const {
    study_server::Database database(folder / "server" / "study.sqlite3");
    return study_server::integerOf(database.query("SELECT COUNT(*) FROM files WHERE kind = 'voiceNote'").at(0).at(0));
  }
  // The uploads that came through the gateway.
  std::size_t uploads() {
    std::size_t sent = 0;
    for (const auto& arrival : gateway->arrivals()) {
      sent += arrival.method == "POST" && arrival.path == "/api/" + std::string(doubtUpload) ? 1 : 0;
    }
    return sent;
  }
};

TEST_P(RecordingInDoubtWalkTest, AVoiceNoteInDoubtIsNeverSentAgainUntilAReadTellsAndIsStoredOnce) {
  enrolThroughTheServer(doubtOwnerEmail, doubtOwnerPassword);
  enrolThroughTheServer(doubtOtherEmail, doubtOtherPassword, "Omar", "Other");
  reachThroughAGateway();
  if (GetParam()) gateway->answerAsTheStudysBackEnd();
  gateway->loseReply("POST", doubtUpload, 1);
  // The reads of the owner's list after the lost reply fail (the gateway's own 502): on Back, in My
  // Diary after the Keep, and at their next sign-in, so nothing settles the doubt before the
  // owner's Send.
  auto listReads = std::make_shared<std::atomic<int>>(0);
  gateway->whenCallComes([this, listReads](const std::string& method, const std::string& path) {
    if (method != "GET" || path != "/api/" + std::string(doubtOwnersList)) return;
    if (const int read = ++*listReads; read >= 2 && read <= 4) gateway->fail("GET", doubtOwnersList, 1, 502);
  });

  ASSERT_EQ(walk(lines(joined(
                {firstStart(doubtOwnerEmail, doubtOwnerPassword), toMyDiary, voiceNoteRecorded("Morning itch"),
                 {"wait-for Recorded", "tap #submitBtn", "wait-for [OK] 30", snapshot("doubt-1-submit-lost"),
                  "alert OK", "wait-for-gone Loading", "tap #backBtn", "wait-for Recording may have been saved 30",
                  "wait-for-gone Loading", snapshot("doubt-2-read-lost"), "alert Keep", "wait-for [Retry] 30",
                  "alert Retry", "wait-for May have been saved", "wait-for-gone Loading", snapshot("doubt-3-my-diary")},
                 logoutFromTheSideMenu,
                 {"wait-for Kept on this phone", snapshot("doubt-4-logout-asks"), "alert Logout",
                  "wait-for #emailAddressTextField"}}))),
            0)
      << output;
  EXPECT_EQ(gateway->lostReplies(), 1);
  EXPECT_EQ(uploads(), 1u) << "nothing sent again while no read could tell";
  EXPECT_THAT(printedAt("doubt-1-submit-lost"), HasSubstr("Your voice note 'Morning itch' may have been saved"));
  EXPECT_THAT(printedAt("doubt-2-read-lost"), HasSubstr("checks what the study holds"));
  const std::string diary = printedAt("doubt-3-my-diary");
  EXPECT_EQ(occurrences(diary, "Morning itch"), 1u) << "listed once, as the phone's: " << diary;
  EXPECT_THAT(diary, HasSubstr("May have been saved"));
  EXPECT_THAT(diary, Not(HasSubstr("Not sent")));
  EXPECT_THAT(printedAt("doubt-4-logout-asks"),
              HasSubstr("1 voice recording on this phone may have been saved by the study"));
  EXPECT_THAT(printedAt("doubt-4-logout-asks"), Not(HasSubstr("not sent")));
  ASSERT_EQ(storedVoiceNotesOf(folder / "server", 1), 1) << "the first Submit was stored";
  EXPECT_EQ(storedFiles(), 1);

  // Another participant signs in and out on the same phone: nothing of the owner's is theirs.
  ASSERT_EQ(walk(lines(joined({signInCommands(doubtOtherEmail, doubtOtherPassword), toMyDiary,
                               {"wait-for No entries yet", "wait-for-gone Loading", snapshot("doubt-5-other")},
                               logoutFromTheSideMenu, {"wait-for #emailAddressTextField"}}))),
            0)
      << output;
  EXPECT_THAT(printedAt("doubt-5-other"), Not(HasSubstr("Morning itch")));
  EXPECT_THAT(output, Not(HasSubstr("Kept on this phone")));

  // The owner signs in again: the row still says the study may have it, and Send reads first.
  ASSERT_EQ(walk(lines(joined({signInCommands(doubtOwnerEmail, doubtOwnerPassword), toMyDiary,
                               {"wait-for [Retry] 30", "alert Retry", "wait-for May have been saved",
                                "wait-for-gone Loading", snapshot("doubt-6-owner-again"), "tap Send",
                                "wait-for Recording saved successfully 30", "alert OK",
                                "wait-for-gone May have been saved", "wait-for Morning itch", "wait-for-gone Loading",
                                snapshot("doubt-7-sent")}}))),
            0)
      << output;
  EXPECT_THAT(printedAt("doubt-6-owner-again"), HasSubstr("May have been saved"));
  const std::string sent = printedAt("doubt-7-sent");
  EXPECT_EQ(occurrences(sent, "Morning itch"), 1u) << "listed once: " << sent;
  EXPECT_THAT(sent, HasSubstr("minutes")) << "the server's entry";
  EXPECT_EQ(uploads(), 1u) << "the read found it: nothing sent";
  const auto notes = storedRecords("voiceNote");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]["title"], "Morning itch");
  EXPECT_EQ(storedFiles(), 1);
  EXPECT_EQ(storedVoiceNotesOf(folder / "server", 2), 0);
  EXPECT_TRUE(recordingsOnThePhone(folder / "phone").empty());
}

INSTANTIATE_TEST_SUITE_P(BackEnds, RecordingInDoubtWalkTest, testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "OnTheStudysBackEnd" : "OnOurServer");
});

}  // namespace
}  // namespace e2e
