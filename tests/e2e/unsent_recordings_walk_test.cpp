// A voice note the server never got is never out of the participant's reach: its Submit, its send
// on leaving and the send again all dropped on the way, it is told it may have been saved (no
// answer came) and kept; My Diary, reading the study's list without it, lists it as not sent and
// sends it; and one kept at a sign-out is in My Diary again at the owner's sign-in, to be sent from
// there. The server's database is read after each walk.
#include <gmock/gmock.h>

#include <filesystem>

#include "tests/e2e/failing_gateway.h"
#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* email = "ines@example.org";
constexpr const char* password = "Secret#I4";
constexpr const char* upload = "userVoiceDiary/qirUploadUserVoice";

class UnsentRecordingsWalkTest : public ParticipantWalkTest {
 protected:
  // The recordings anywhere on the phone, by file name.
  std::vector<std::string> recordingsOnThePhone() const {
    std::vector<std::string> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "phone", ignored)) {
      if (entry.path().extension() == ".m4a") found.push_back(entry.path().filename().string());
    }
    return found;
  }
  // From the home tab to a recording titled `title` on the recording screen, finished.
  static std::vector<std::string> recorded(const std::string& title) {
    return {"tap #sideMenuBtn",        "wait-for My Diary",    "tap My Diary",
            "wait-for #addVoiceNoteBtn", "tap #addVoiceNoteBtn", "wait-for #mTitleTextField",
            "type #mTitleTextField " + title, "tap #recordButton", "wait-for UILabel \"11\" #timerLbl 60",
            "tap #recordButton"};
  }
  static std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
  }
};

TEST_F(UnsentRecordingsWalkTest, ARecordingTheServerLacksIsKeptListedAndSentFromMyDiary) {
  enrolThroughTheServer(email, password);
  FailingGateway gateway(server->port());
  programBaseURL = gateway.baseURL();
  for (int nth : {1, 2, 3}) gateway.dropCall("POST", upload, nth);
  ASSERT_EQ(walk(lines(joined(joined(firstStart(email, password), recorded("Morning itch")),
                              {"tap #submitBtn", "wait-for [OK] 30", "alert OK", "tap #backBtn",
                               "wait-for Recording may have been saved 30", "wait-for-gone Loading",
                               snapshot("unsent-1-not-sent"), "alert Send Again", "wait-for-gone Loading 30",
                               "wait-for Recording may have been saved 30", "alert Keep", "wait-for Not sent",
                               "wait-for-gone Loading", snapshot("unsent-2-kept")}))),
            0)
      << output;
  EXPECT_EQ(gateway.droppedCalls(), 3);
  EXPECT_THAT(printedAt("unsent-1-not-sent"),
              HasSubstr("It is kept on this phone: send it again now, or keep it and send it later from My Diary."));
  EXPECT_THAT(printedAt("unsent-2-kept"), HasSubstr("Morning itch"));
  EXPECT_THAT(printedAt("unsent-2-kept"), Not(HasSubstr("No entries yet")));
  EXPECT_TRUE(storedRecords("voiceNote").empty()) << "the server never got it";
  EXPECT_EQ(recordingsOnThePhone(), std::vector<std::string>{"Morning itch.m4a"});

  // The next start: sent from the list, the server keeps it, the phone's copy goes, and the list
  // shows the server's entry alone.
  ASSERT_EQ(walk(lines(joined(secondStart(),
                              {"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for Not sent",
                               "wait-for-gone Loading", "tap Send", "wait-for Recording saved successfully 30",
                               "alert OK", "wait-for-gone Not sent", "wait-for Morning itch", "wait-for-gone Loading",
                               snapshot("unsent-3-sent")}))),
            0)
      << output;
  auto notes = storedRecords("voiceNote");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]["title"], "Morning itch") << "under the title it was given";
  EXPECT_GE(notes[0]["duration"].get<int>(), 10);
  EXPECT_THAT(printedAt("unsent-3-sent"), HasSubstr("minutes"));
  EXPECT_TRUE(recordingsOnThePhone().empty());

  // Recorded and left unsent, then signed out: the sign-out tells of it, and the owner's sign-in
  // finds it in My Diary, where it is sent.
  ASSERT_EQ(walk(lines(joined(joined(secondStart(), recorded("Evening itch")),
                              {"tap #backBtn", "wait-for Not sent", "wait-for-gone Loading", "tap #sideMenuBtn",
                               "wait-for #sideTableView", "tap Logout", "wait-for Kept on this phone",
                               snapshot("unsent-4-sign-out-told"), "alert Logout",
                               "wait-for #emailAddressTextField"}))),
            0)
      << output;
  EXPECT_THAT(printedAt("unsent-4-sign-out-told"), HasSubstr("1 voice recording on this phone is not sent yet"));
  EXPECT_THAT(printedAt("unsent-4-sign-out-told"), HasSubstr("back to My Diary"));
  ASSERT_EQ(walk(lines(joined(signInAgainCommands(email, password),
                              {"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for Not sent",
                               "wait-for-gone Loading", snapshot("unsent-5-back-after-sign-in"), "tap Send",
                               "wait-for Recording saved successfully 30", "alert OK", "wait-for-gone Not sent",
                               "wait-for Evening itch"}))),
            0)
      << output;
  EXPECT_THAT(printedAt("unsent-5-back-after-sign-in"), HasSubstr("Evening itch"));
  notes = storedRecords("voiceNote");
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1]["title"], "Evening itch");
  EXPECT_TRUE(recordingsOnThePhone().empty()) << "nowhere on the phone";
}

}  // namespace
}  // namespace e2e
