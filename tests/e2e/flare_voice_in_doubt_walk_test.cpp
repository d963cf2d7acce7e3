// The flare task's voice note whose upload got no answer. Before anything of it goes again the
// phone reads the flare list of the day it went out and knows the recording there by its bytes:
// found, it is told saved (Submit again, Back; after a restart My Diary's list settles it) with
// nothing sent, and the server keeps one voice note of the participant's holding the recording. Not found
// (the upload never reached the server), nothing goes again either: a flare list shows one day's,
// so its absence proves nothing, and the recording stays on the phone as one that may have been
// saved. Each row runs against our server and as the study's own back end answers, with no
// repeat key, and reads the server's database.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>

#include "tests/e2e/kept_recording_walks.h"
#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* flareVoiceUpload = "flareTask/uploadUserFlareVoice";
constexpr const char* diaryVoiceUpload = "userVoiceDiary/qirUploadUserVoice";
// The flare list of a day, for the participant enrolled first (the day follows), and their diary's
// whole voice list.
constexpr const char* flareListRead = "flareTask/getUserFlareVoiceDiaries/1/";
constexpr const char* diaryListRead = "userVoiceDiary/getUserVoiceDiaries/1";

// From the home tab to the flare task's voice list.
const std::vector<std::string> toFlareVoiceList = {"tap #flareTasks", "wait-for Voice diary", "tap Voice diary",
                                                   "wait-for #addVoiceNoteBtn", "wait-for-gone Loading"};

// From the home tab to a flare voice note recorded and submitted.
const std::vector<std::string> flareVoiceNoteSubmitted =
    joined({toFlareVoiceList, voiceNoteRecorded("Night flare"), {"wait-for Recorded", "tap #submitBtn"}});

// The phone's copy of the recording as its first upload leaves, into `sent`.
std::function<void(LostReplyRoadsTest&)> keepWhatTheFirstUploadSends(std::shared_ptr<std::string> sent) {
  return [sent](LostReplyRoadsTest& test) {
    sent->clear();
    auto guard = std::make_shared<std::mutex>();
    test.failingGateway().whenCallComes([&test, sent, guard](const std::string& method, const std::string& path) {
      if (method != "POST" || path != "/api/" + std::string(flareVoiceUpload)) return;
      const std::lock_guard lock(*guard);
      const auto onThePhone = recordingsOnThePhone(test.phoneFolder());
      if (sent->empty() && onThePhone.size() == 1) *sent = fileBytes(onThePhone[0]);
    });
  };
}

// The reads of the list at `list` (under "/api/") that came after the first upload: those made to
// learn its fate.
std::size_t readsAfterTheUpload(const LostReplyRoadsTest& test, const std::string& list) {
  const auto arrivals = test.failingGateway().arrivals();
  const auto upload = std::find_if(arrivals.begin(), arrivals.end(), [](const auto& arrival) {
    return arrival.method == "POST" && arrival.path == "/api/" + std::string(flareVoiceUpload);
  });
  return static_cast<std::size_t>(std::count_if(upload, arrivals.end(), [&list](const auto& arrival) {
    return arrival.method == "GET" && arrival.path.starts_with("/api/" + list);
  }));
}

// The one upload went to the flare task's call, never to the diary's, and nothing went again.
void sentOnceAsTheFlares(const LostReplyRoadsTest& test) {
  EXPECT_EQ(callsMade(test, "POST", flareVoiceUpload), 1u) << "never sent again";
  EXPECT_EQ(callsMade(test, "POST", diaryVoiceUpload), 0u);
}

// The server keeps one voice note, the participant's, holding the bytes the upload sent; the
// phone lets its copy go; the list at the row's end shows it once, as the study's.
void heldOnceAsSent(const LostReplyRoadsTest& test, const std::string& sent) {
  sentOnceAsTheFlares(test);
  expectKeys(test, flareVoiceUpload, 1);
  ASSERT_EQ(test.records("voiceNote").size(), 1u);
  EXPECT_EQ(test.records("voiceNote")[0].value("title", ""), "Night flare");
  EXPECT_EQ(test.count("SELECT COUNT(*) FROM records WHERE kind = 'voiceNote' AND user_id = 1"), 1);
  ASSERT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'voiceNote' AND user_id = 1"), 1);
  const std::string stored = test.text("SELECT stored_name FROM files WHERE kind = 'voiceNote'");
  ASSERT_FALSE(sent.empty()) << "the upload was seen leaving";
  EXPECT_TRUE(fileBytes(test.folder / "server" / "files" / stored) == sent) << "the study holds the recording sent";
  EXPECT_TRUE(recordingsOnThePhone(test.phoneFolder()).empty());
  const std::string listed = test.shownAtEnd();
  EXPECT_EQ(occurrences(listed, "Night flare"), 1u) << listed;
  EXPECT_THAT(listed, Not(HasSubstr("May have been saved")));
  EXPECT_THAT(listed, Not(HasSubstr("No entries yet")));
}

std::vector<Road> flareVoiceInDoubtRoads() {
  using T = const LostReplyRoadsTest&;
  auto sentBySubmit = std::make_shared<std::string>();
  auto sentBeforeBack = std::make_shared<std::string>();
  auto sentBeforeRestart = std::make_shared<std::string>();
  auto sentAndDropped = std::make_shared<std::string>();
  const FailedCall uploadLost{Fault::replyLost, "POST", flareVoiceUpload, 1};
  return {
      // Submit again after the alert: the read finds it, so it is told saved, nothing sent.
      {"FlareVoiceNoteLostThenSubmittedAgain", Start::enrolled, uploadLost,
       joined({flareVoiceNoteSubmitted, retryAlert,
               {"wait-for-gone Loading", "tap #submitBtn", "wait-for Recording saved successfully 30",
                "snapshot-saved", "alert OK", "wait-for #addVoiceNoteBtn", "wait-for Night flare",
                "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [sentBySubmit](T test) {
         heldOnceAsSent(test, *sentBySubmit);
         EXPECT_GE(readsAfterTheUpload(test, flareListRead), 1u);
         EXPECT_THAT(test.shownAtFault(), HasSubstr("Your voice note 'Night flare' may have been saved"));
         EXPECT_THAT(test.shownAt("saved"), HasSubstr("Recording saved successfully"));
       },
       keepWhatTheFirstUploadSends(sentBySubmit)},
      // Back after the alert: the read finds it and the screen goes, with nothing asked or sent.
      {"FlareVoiceNoteLostThenBack", Start::enrolled, uploadLost,
       joined({flareVoiceNoteSubmitted, retryAlert,
               {"wait-for-gone Loading", "tap #backBtn", "wait-for #addVoiceNoteBtn", "wait-for Night flare",
                "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [sentBeforeBack](T test) {
         heldOnceAsSent(test, *sentBeforeBack);
         EXPECT_GE(readsAfterTheUpload(test, flareListRead), 1u);
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("Recording may have been saved")));
       },
       keepWhatTheFirstUploadSends(sentBeforeBack)},
      // The program ends on the alert. After a restart the flare task's voice diary is done (the
      // study holds its voice note), and My Diary's list settles the phone's copy: listed once.
      {"FlareVoiceNoteLostThenRestarted", Start::enrolled, uploadLost,
       joined({flareVoiceNoteSubmitted, retryAlert}),
       joined({{"tap #flareTasks", "wait-for Voice diary", "tap Voice diary", "wait-for [OK]", "snapshot-task-done",
                "alert OK"},
               toMyDiary,
               {"wait-for Night flare", "wait-for-gone Loading", "snapshot-end"}}),
       [sentBeforeRestart](T test) {
         heldOnceAsSent(test, *sentBeforeRestart);
         EXPECT_GE(readsAfterTheUpload(test, diaryListRead), 1u);
         EXPECT_THAT(test.shownAt("task-done"), HasSubstr("This task is already completed."));
       },
       keepWhatTheFirstUploadSends(sentBeforeRestart)},
      // The upload dropped unsent: the flare list does not show it, and that proves nothing, so it
      // is never sent again; Submit, a new take, Back's Send Again and the list's Send each read and
      // say it may have been saved, and it stays on the phone as such.
      {"FlareVoiceNoteDroppedIsNeverSentAgain", Start::enrolled, {Fault::dropped, "POST", flareVoiceUpload, 1},
       joined({flareVoiceNoteSubmitted, retryAlert,
               {"wait-for-gone Loading", "tap #submitBtn", "wait-for [Retry] 30", "snapshot-submit-again",
                "alert Retry", "wait-for-gone Loading", "tap #recordButton", "wait-for [Retry] 30", "snapshot-new-take",
                "alert Retry", "wait-for-gone Loading", "tap #backBtn", "wait-for Recording may have been saved 30",
                "snapshot-back", "alert Send Again", "wait-for Recording may have been saved 30", "alert Keep",
                "wait-for May have been saved", "wait-for-gone Loading", "snapshot-listed", "tap Send",
                "wait-for [Retry] 30", "snapshot-list-send", "alert Retry", "wait-for May have been saved",
                "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [sentAndDropped](T test) {
         sentOnceAsTheFlares(test);
         EXPECT_EQ(test.records("voiceNote").size(), 0u);
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'voiceNote'"), 0);
         expectKeys(test, flareVoiceUpload, 0);
         EXPECT_GE(readsAfterTheUpload(test, flareListRead), 5u)
             << "Submit, the new take, Back, Send Again and the list's Send";
         const auto onThePhone = recordingsOnThePhone(test.phoneFolder());
         ASSERT_EQ(onThePhone.size(), 1u) << "kept on the phone";
         EXPECT_TRUE(fileBytes(onThePhone[0]) == *sentAndDropped) << "as it went out";
         for (const char* step : {"fault", "submit-again", "new-take", "list-send"}) {
           EXPECT_THAT(test.shownAt(step), HasSubstr("Your voice note 'Night flare' may have been saved")) << step;
         }
         EXPECT_THAT(test.shownAt("new-take"), HasSubstr("\"Recorded\" #recordLabel")) << "no new take begun";
         EXPECT_THAT(test.shownAt("back"), HasSubstr("Recording may have been saved"));
         for (const char* step : {"listed", "end"}) {
           EXPECT_EQ(occurrences(test.shownAt(step), "Night flare"), 1u) << step << ": " << test.shownAt(step);
           EXPECT_THAT(test.shownAt(step), HasSubstr("May have been saved")) << step;
           EXPECT_THAT(test.shownAt(step), Not(HasSubstr("Not sent"))) << step;
         }
       },
       keepWhatTheFirstUploadSends(sentAndDropped)},
  };
}

INSTANTIATE_TEST_SUITE_P(FlareVoiceInDoubt, LostReplyRoadsTest,
                         testing::ValuesIn(onBothBackEnds(flareVoiceInDoubtRoads())), roadName);

}  // namespace
}  // namespace e2e
