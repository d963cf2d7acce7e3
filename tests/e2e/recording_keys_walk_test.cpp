// The lost-reply walk's rows where a recording's reply was lost (on Submit before a restart, or on
// My Diary's Send): stored by the server, it stays on the phone in doubt, and every word about it
// says it may have been saved; My Diary, reading the study's list, finds its bytes there, tells it
// saved there and lets the phone's copy go, so it is stored once, listed once, and nothing is
// called unsent, in the list or at the sign-out.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// My Diary's third read of the voice list (on opening, after the recorder, after the Send) runs
// into the program's time-out.
const FailedCall listReadAfterTheSendTimesOut{Fault::heldPastTimeOut, "GET", "userVoiceDiary/getUserVoiceDiaries/1", 3};

std::vector<Road> recordingKeyRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      {"VoiceNoteLostThenRestartAndSentAgain", Start::enrolled,
       {Fault::replyLost, "POST", "userVoiceDiary/qirUploadUserVoice", 1},
       joined({{"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for #addVoiceNoteBtn",
                "tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField Morning itch",
                "tap #recordButton", "wait-for UILabel \"11\" #timerLbl 60", "tap #recordButton", "tap #submitBtn"},
               okAlert}),
       {"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for Your voice note 'Morning itch' is saved. 30",
        "snapshot-told", "alert OK", "wait-for Morning itch", "wait-for-gone May have been saved 30",
        "wait-for-gone Loading", "snapshot-end", "tap #sideMenuBtn", "wait-for #sideTableView", "tap Logout",
        "wait-for #emailAddressTextField"},
       [](T test) {
         EXPECT_THAT(test.shownAt("told"), HasSubstr("MyDiaryViewController")) << "told on the list that read it";
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Morning itch"));
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("is saved."))) << "told once";
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("Not sent")));
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("May have been saved")));
         EXPECT_EQ(test.records("voiceNote").size(), 1u) << "stored once, and nothing sent after the restart";
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'voiceNote'"), 1);
         EXPECT_THAT(test.output, Not(HasSubstr("Kept on this phone"))) << "the sign-out tells of no recording";
         std::error_code ignored;
         for (const auto& entry : std::filesystem::recursive_directory_iterator(test.phoneFolder(), ignored)) {
           EXPECT_NE(entry.path().extension(), ".m4a") << entry.path() << " is left on the phone";
         }
       }},
      // Recorded and left unsent, then sent from My Diary with its reply lost, and the list read
      // after it timed out too: the row says the study may have it (so do its Delete and the
      // sign-out), and My Diary opened again reads the study's list, finds its bytes there, tells it
      // saved and lets the phone's copy go: the one row left is the server's.
      {"VoiceNoteSentFromMyDiaryLostThenListedAgain", Start::enrolled,
       {Fault::replyLost, "POST", "userVoiceDiary/qirUploadUserVoice", 1},
       joined({{"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for #addVoiceNoteBtn",
                "tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField Morning itch",
                "tap #recordButton", "wait-for UILabel \"11\" #timerLbl 60", "tap #recordButton", "tap #backBtn",
                "wait-for Not sent", "wait-for-gone Loading", "tap Send"},
               okAlert,
               {"wait-for [Retry] 30", "alert Retry", "wait-for May have been saved", "snapshot-unconfirmed",
                "tap #deleteRecordingBtn", "wait-for Delete this recording?", "snapshot-delete", "alert Cancel",
                "tap #sideMenuBtn", "wait-for #sideTableView", "tap Logout", "wait-for Kept on this phone",
                "snapshot-sign-out", "alert Cancel", "tap #sideMenuBtn", "wait-for #sideTableView", "tap My Diary",
                "wait-for Your voice note 'Morning itch' is saved. 30", "snapshot-told", "alert OK",
                "wait-for-gone May have been saved 30", "wait-for Morning itch", "wait-for-gone Loading",
                "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAt("unconfirmed"), HasSubstr("May have been saved"));
         EXPECT_THAT(test.shownAt("delete"), HasSubstr("the study may already have it"));
         EXPECT_THAT(test.shownAt("sign-out"), HasSubstr("1 voice recording on this phone may have been saved"));
         EXPECT_THAT(test.shownAt("sign-out"), Not(HasSubstr("not sent yet")));
         EXPECT_THAT(test.shownAt("told"), HasSubstr("MyDiaryViewController")) << "told on the list that read it";
         const std::string listed = test.shownAtEnd();
         const auto first = listed.find("Morning itch");
         ASSERT_NE(first, std::string::npos);
         EXPECT_EQ(listed.find("Morning itch", first + 1), std::string::npos) << "listed once: " << listed;
         EXPECT_THAT(listed, HasSubstr("minutes")) << "the server's entry";
         EXPECT_THAT(listed, Not(HasSubstr("May have been saved")));
         EXPECT_THAT(listed, Not(HasSubstr("Not sent")));
         EXPECT_EQ(test.records("voiceNote").size(), 1u);
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'voiceNote'"), 1);
         std::error_code ignored;
         for (const auto& entry : std::filesystem::recursive_directory_iterator(test.phoneFolder(), ignored)) {
           EXPECT_NE(entry.path().extension(), ".m4a") << entry.path() << " is left on the phone";
         }
       },
       nullptr,
       nullptr,
       {listReadAfterTheSendTimesOut}},
  };
}

INSTANTIATE_TEST_SUITE_P(RecordingKeys, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(recordingKeyRoads())), roadName);

}  // namespace
}  // namespace e2e
