// The flare task's voice note whose upload got no answer. Before anything of it goes again the
// phone reads the flare lists of every day the study may have filed it under (the days its sending
// falls on across the zones) and knows the recording there by its bytes: found, it is told saved
// (Submit again, Back; after a restart My Diary's list settles it) with nothing sent, and the
// server keeps one voice note of the participant's holding the recording. Missing from every one
// of them (the upload never reached the server), it goes again as first sent, and is stored once.
// Where those reads fail, nothing goes, it stays on the phone as one that may have been saved, and
// the next Send reads again. Each row runs against our server and as the study's own back end
// answers, with no repeat key, and reads the server's database.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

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

// The phone's copy of the recording as its first upload leaves, into `sent`; after it, the first
// `failedReads` reads of a flare list fail (the gateway answers them 502 itself).
std::function<void(LostReplyRoadsTest&)> keepWhatTheFirstUploadSends(std::shared_ptr<std::string> sent,
                                                                      int failedReads = 0) {
  return [sent, failedReads](LostReplyRoadsTest& test) {
    sent->clear();
    auto guard = std::make_shared<std::mutex>();
    auto readsToFail = std::make_shared<int>(failedReads);
    test.failingGateway().whenCallComes([&test, sent, guard, readsToFail](const std::string& method,
                                                                         const std::string& path) {
      const std::lock_guard lock(*guard);
      const std::string flareList = "/api/" + std::string(flareListRead);
      if (method == "GET" && path.starts_with(flareList) && !sent->empty() && *readsToFail > 0) {
        --*readsToFail;
        test.failingGateway().fail("GET", path.substr(std::string_view("/api/").size()), 1, 502);
      }
      if (method != "POST" || path != "/api/" + std::string(flareVoiceUpload)) return;
      const auto onThePhone = recordingsOnThePhone(test.phoneFolder());
      if (sent->empty() && onThePhone.size() == 1) *sent = fileBytes(onThePhone[0]);
    });
  };
}

// The days whose flare lists were read, and answered, between the `first` upload and the next one
// (counted from 0): those the phone read to learn the fate of the upload before it went again.
std::set<std::string> flareDaysReadBeforeUpload(const LostReplyRoadsTest& test, std::size_t next) {
  std::set<std::string> days;
  std::size_t uploads = 0;
  const std::string flareList = "/api/" + std::string(flareListRead);
  for (const auto& arrival : test.failingGateway().arrivals()) {
    if (arrival.method == "POST" && arrival.path == "/api/" + std::string(flareVoiceUpload) && ++uploads > next) break;
    if (uploads == next && arrival.method == "GET" && arrival.path.starts_with(flareList) && !arrival.refusedWith) {
      days.insert(arrival.path.substr(flareList.size()));
    }
  }
  return days;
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

// The uploads went to the flare task's call, never to the diary's: `uploads` of them.
void sentAsTheFlares(const LostReplyRoadsTest& test, std::size_t uploads) {
  EXPECT_EQ(callsMade(test, "POST", flareVoiceUpload), uploads);
  EXPECT_EQ(callsMade(test, "POST", diaryVoiceUpload), 0u);
}

// The server keeps one voice note, the participant's, holding the bytes the upload sent, after
// `uploads` uploads; the phone lets its copy go; the list at the row's end shows it once, as the
// study's.
void heldOnceAsSent(const LostReplyRoadsTest& test, const std::string& sent, std::size_t uploads = 1) {
  sentAsTheFlares(test, uploads);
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
  auto readsFailed = std::make_shared<std::string>();
  const FailedCall uploadLost{Fault::replyLost, "POST", flareVoiceUpload, 1};
  return {
      // Submit again after the alert: the read finds it, so it is told saved, nothing sent.
      {"FlareVoiceNoteLostThenSubmittedAgain", Start::enrolled, uploadLost,
       joined({flareVoiceNoteSubmitted, okAlert,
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
       joined({flareVoiceNoteSubmitted, okAlert,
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
       joined({flareVoiceNoteSubmitted, okAlert}),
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
      // The upload dropped unsent. Submit after the alert reads the flare list of every day the
      // study may have filed it under, finds it on none, and sends it as first sent: only then is
      // it told saved, and the study holds it once.
      {"FlareVoiceNoteDroppedIsSentOnceTheFlareListsShowItMissing", Start::enrolled,
       {Fault::dropped, "POST", flareVoiceUpload, 1},
       joined({flareVoiceNoteSubmitted, okAlert,
               {"wait-for-gone Loading", "tap #submitBtn", "wait-for Recording saved successfully 30",
                "snapshot-saved", "alert OK", "wait-for #addVoiceNoteBtn", "wait-for Night flare",
                "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [sentAndDropped](T test) {
         heldOnceAsSent(test, *sentAndDropped, 2);
         EXPECT_GE(flareDaysReadBeforeUpload(test, 1).size(), 2u) << "the days around it, across the zones";
         EXPECT_THAT(test.shownAtFault(), HasSubstr("Your voice note 'Night flare' may have been saved"));
         EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("saved successfully")));
         EXPECT_THAT(test.shownAt("saved"), HasSubstr("Recording saved successfully"));
       },
       keepWhatTheFirstUploadSends(sentAndDropped)},
      // The upload dropped unsent, and the reads before it goes again fail: Submit, Back and its
      // Send Again each read, send nothing, and say it may have been saved; kept on the phone as such,
      // the list's Send reads again, finds it on no day's list, and sends it: stored once.
      {"FlareVoiceNoteDroppedAndItsReadsFailedThenSent", Start::enrolled, {Fault::dropped, "POST", flareVoiceUpload, 1},
       joined({flareVoiceNoteSubmitted, okAlert,
               {"wait-for-gone Loading", "tap #submitBtn", "wait-for [OK] 30", "snapshot-submit-again",
                "alert OK", "wait-for-gone Loading", "tap #backBtn", "wait-for Recording may have been saved 30",
                "snapshot-back", "alert Send Again", "wait-for Recording may have been saved 30", "alert Keep",
                "wait-for May have been saved", "wait-for-gone Loading", "snapshot-listed", "tap Send",
                "wait-for Recording saved successfully 30", "snapshot-sent", "alert OK", "wait-for Night flare",
                "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [readsFailed](T test) {
         heldOnceAsSent(test, *readsFailed, 2);
         EXPECT_GE(readsAfterTheUpload(test, flareListRead), 5u) << "Submit, Back, Send Again, the list, Send";
         EXPECT_GE(flareDaysReadBeforeUpload(test, 1).size(), 2u) << "Send read every day before it sent";
         for (const char* step : {"fault", "submit-again"}) {
           EXPECT_THAT(test.shownAt(step), HasSubstr("Your voice note 'Night flare' may have been saved")) << step;
         }
         EXPECT_THAT(test.shownAt("back"), HasSubstr("Recording may have been saved"));
         EXPECT_EQ(occurrences(test.shownAt("listed"), "Night flare"), 1u) << test.shownAt("listed");
         EXPECT_THAT(test.shownAt("listed"), HasSubstr("May have been saved"));
         for (const char* step : {"fault", "submit-again", "back", "listed"}) {
           EXPECT_THAT(test.shownAt(step), Not(HasSubstr("saved successfully"))) << step;
         }
         EXPECT_THAT(test.shownAt("sent"), HasSubstr("Recording saved successfully"));
       },
       keepWhatTheFirstUploadSends(readsFailed, 3)},
  };
}

INSTANTIATE_TEST_SUITE_P(FlareVoiceInDoubt, LostReplyRoadsTest,
                         testing::ValuesIn(onBothBackEnds(flareVoiceInDoubtRoads())), roadName);

}  // namespace
}  // namespace e2e
