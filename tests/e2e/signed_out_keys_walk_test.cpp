// The lost-reply walk's rows where a recording in doubt must outlive the session it was sent in: a
// voice note sent from My Diary whose reply was lost, then the session ended (the participant's
// Logout, or another phone's sign-in), with or without a restart before the participant signs in
// again: the recording is in My Diary again, which finds it in the study's list, stored once. And
// a Logout that never reached the server: the next start ends the session it left alive.
#include <gmock/gmock.h>

#include <httplib.h>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// Recorded and left unsent, then sent from My Diary with its reply lost, and the list read after
// it timed out too: "May have been saved".
const std::vector<std::string> sentFromMyDiaryAndLost = joined(
    {{"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for #addVoiceNoteBtn", "tap #addVoiceNoteBtn",
      "wait-for #mTitleTextField", "type #mTitleTextField Morning itch", "tap #recordButton",
      "wait-for UILabel \"11\" #timerLbl 60", "tap #recordButton", "tap #backBtn", "wait-for Not sent",
      "wait-for-gone Loading", "tap Send"},
     okAlert,
     {"wait-for [Retry] 30", "alert Retry", "wait-for May have been saved"}});

// My Diary's third read of the voice list (on opening, after the recorder, after the Send).
const FailedCall listReadAfterTheSendTimedOut{Fault::heldPastTimeOut, "GET", "userVoiceDiary/getUserVoiceDiaries/1",
                                              3};

const std::vector<std::string> logoutKeepingIt = {"tap #sideMenuBtn", "wait-for #sideTableView", "tap Logout",
                                                  "wait-for Kept on this phone", "alert Logout",
                                                  "wait-for #emailAddressTextField"};

// Signed in again, My Diary after it has made sure of the recording, and told them so.
std::vector<std::string> signedInAgainToMyDiary() {
  return joined({LostReplyRoadsTest::signInAgainCommands(LostReplyRoadsTest::email, LostReplyRoadsTest::password),
                 {"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for-gone May have been saved 30",
                  "wait-for Your voice note 'Morning itch' is saved. 30", "alert OK", "wait-for Morning itch",
                  "wait-for-gone Loading", "settle", "snapshot-end"}});
}

// The first send's recording is the one record and file; nothing stored it again, and My Diary,
// finding it in the study's list, lists it once, as the study's, with nothing left on the phone.
void storedOnceAndListedOnce(const LostReplyRoadsTest& test) {
  EXPECT_EQ(test.records("voiceNote").size(), 1u) << "stored once";
  EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'voiceNote'"), 1);
  const std::string listed = test.shownAtEnd();
  EXPECT_EQ(occurrences(listed, "Morning itch"), 1u) << "listed once: " << listed;
  EXPECT_THAT(listed, HasSubstr("minutes")) << "the server's entry";
  EXPECT_THAT(listed, Not(HasSubstr("May have been saved")));
  EXPECT_THAT(listed, Not(HasSubstr("Not sent")));
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(test.phoneFolder(), ignored)) {
    EXPECT_NE(entry.path().extension(), ".m4a") << entry.path() << " is left on the phone";
  }
}

// The status a call in the session `token` names gets from the server itself.
int statusWith(const LostReplyRoadsTest& test, const std::string& token) {
  httplib::Client client("127.0.0.1", test.server->port());
  const auto reply = client.Get("/api/qir/patient/task-list", httplib::Headers{{"Authorization", "Bearer " + token}});
  return reply ? reply->status : 0;
}

std::vector<Road> signedOutKeyRoads() {
  using T = const LostReplyRoadsTest&;
  const FailedCall uploadLost{Fault::replyLost, "POST", "userVoiceDiary/qirUploadUserVoice", 1};
  Road restarted{"VoiceNoteLostThenLogoutRestartAndSignInAgain", Start::enrolled, uploadLost,
                 joined({sentFromMyDiaryAndLost, logoutKeepingIt}), signedInAgainToMyDiary(),
                 storedOnceAndListedOnce};
  restarted.restartsSignedOut = true;
  restarted.alsoFailed = {listReadAfterTheSendTimedOut};

  // The session the phone signed in with, read as its first task list is asked for.
  auto session = std::make_shared<std::string>();
  Road droppedLogout{
      "LogoutDroppedThenNextStart", Start::enrolled, {Fault::dropped, "POST", "logout", 1},
      {"wait-for-gone Loading", "tap #sideMenuBtn", "wait-for #sideTableView", "tap Logout",
       "wait-for #emailAddressTextField", "settle"},
      {"settle", "snapshot-end"},
      [session](T test) {
        EXPECT_EQ(test.count("SELECT COUNT(*) FROM sessions"), 0) << "the session the Logout left is ended";
        ASSERT_FALSE(session->empty());
        EXPECT_EQ(statusWith(test, *session), 401) << "its token is refused";
        EXPECT_EQ(callsMade(test, "POST", "logout"), 2u) << "sent once more, at the next start";
        const std::string shown = test.shownAtEnd();
        EXPECT_THAT(shown, HasSubstr("LoginViewController"));
        EXPECT_THAT(shown, Not(HasSubstr("[OK]"))) << "nothing to tell";
      },
      [session](LostReplyRoadsTest& test) {
        test.failingGateway().whenCallComes([&test, session](const std::string&, const std::string& path) {
          if (session->empty() && path.ends_with("task-list")) *session = test.phoneSession();
        });
      },
      [session](LostReplyRoadsTest& test) {
        EXPECT_EQ(test.count("SELECT COUNT(*) FROM sessions"), 1) << "the dropped Logout left the session alive";
        EXPECT_EQ(statusWith(test, *session), 200);
      }};
  droppedLogout.restartsSignedOut = true;

  return {
      {"VoiceNoteLostThenLogoutAndSignInAgain", Start::enrolled, uploadLost,
       joined({sentFromMyDiaryAndLost, logoutKeepingIt, signedInAgainToMyDiary()}), {}, storedOnceAndListedOnce,
       nullptr, nullptr, {listReadAfterTheSendTimedOut}},
      // The calendar reads its month as another phone's sign-in ends the session: the server's
      // words, and under them the recording kept on the phone, which may have been saved.
      {"VoiceNoteLostThenSessionEndedElsewhereAndSignInAgain", Start::enrolled, uploadLost,
       joined({sentFromMyDiaryAndLost,
               {"tap Calendar", "wait-for " + std::string(sessionEndedElsewhere) + " 30", "snapshot-ended-elsewhere",
                "alert OK", "wait-for #logInButton"},
               signedInAgainToMyDiary()}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAt("ended-elsewhere"),
                     HasSubstr("1 voice recording on this phone may have been saved by the study"));
         storedOnceAndListedOnce(test);
       },
       signInElsewhereAsItComes("appointment/getAppointmentsAndTasks/studyId=1"), nullptr,
       {listReadAfterTheSendTimedOut}},
      restarted,
      droppedLogout,
  };
}

INSTANTIATE_TEST_SUITE_P(SignedOutKeys, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(signedOutKeyRoads())), roadName);

}  // namespace
}  // namespace e2e
