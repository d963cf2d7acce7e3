// The flare task's voice note whose upload got no answer. Before anything of it goes again the
// phone reads the flare lists of every day the study may have filed it under (the days its sending
// falls on across the zones, and a day either side) and knows the recording there by its bytes:
// found, it is told saved (Submit again, Back; after a restart My Diary's Send) with nothing sent,
// and the server keeps one voice note of the participant's holding the recording, filed under the
// study's day. Missing from every one of them (the upload never reached the server), it goes again
// as first sent, and is stored once. Where those reads fail, nothing goes, it stays on the phone as
// one that may have been saved, and the next Send reads again. A diary note and a flare note are
// each listed on their own list alone, and a back end whose clock runs ahead near Kiritimati's
// midnight, or behind just after Pago Pago's, files the flare note on a day the phone still reads.
// Each row runs against our server and as the study's own back end answers, with no repeat key,
// and reads the server's database.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "tests/e2e/kept_recording_walks.h"
#include "tests/e2e/lost_reply_roads.h"
#include "tests/e2e/zone_clocks.h"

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

// The day the server filed its flare voice note of `title` under, and the day it arrived on as
// this machine's zone (the server's) splits days.
std::pair<std::string, std::string> filedAndArrived(const LostReplyRoadsTest& test, const std::string& title) {
  const std::string note =
      "FROM records WHERE kind = 'voiceNote' AND json_extract(fields, '$.title') = '" + title + "'";
  return {test.text("SELECT json_extract(fields, '$.flareDay') " + note),
          test.text("SELECT strftime('%Y-%m-%d', created_at, 'unixepoch', 'localtime') " + note)};
}

// The server keeps one voice note, the participant's, holding the bytes the upload sent, after
// `uploads` uploads, filed under the day it arrived on; the phone lets its copy go; the list at
// the row's end shows it `listedAtEnd` times: once on the flare list, never on My Diary's.
void heldOnceAsSent(const LostReplyRoadsTest& test, const std::string& sent, std::size_t uploads = 1,
                    std::size_t listedAtEnd = 1) {
  sentAsTheFlares(test, uploads);
  expectKeys(test, flareVoiceUpload, 1);
  ASSERT_EQ(test.records("voiceNote").size(), 1u);
  EXPECT_EQ(test.records("voiceNote")[0].value("title", ""), "Night flare");
  const auto [filed, arrived] = filedAndArrived(test, "Night flare");
  EXPECT_EQ(filed, arrived) << "filed under the study's day";
  EXPECT_EQ(test.count("SELECT COUNT(*) FROM records WHERE kind = 'voiceNote' AND user_id = 1"), 1);
  ASSERT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'voiceNote' AND user_id = 1"), 1);
  const std::string stored = test.text("SELECT stored_name FROM files WHERE kind = 'voiceNote'");
  ASSERT_FALSE(sent.empty()) << "the upload was seen leaving";
  EXPECT_TRUE(fileBytes(test.folder / "server" / "files" / stored) == sent) << "the study holds the recording sent";
  EXPECT_TRUE(recordingsOnThePhone(test.phoneFolder()).empty());
  const std::string listed = test.shownAtEnd();
  EXPECT_EQ(occurrences(listed, "Night flare"), listedAtEnd) << listed;
  EXPECT_THAT(listed, Not(HasSubstr("May have been saved")));
  if (listedAtEnd > 0) {
    EXPECT_THAT(listed, Not(HasSubstr("No entries yet")));
  }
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
      // study holds its voice note); My Diary's list, the diary's own, never shows a flare note,
      // so the phone's copy stays "May have been saved" there until its Send reads the flare lists,
      // finds it, and sends nothing.
      {"FlareVoiceNoteLostThenRestarted", Start::enrolled, uploadLost,
       joined({flareVoiceNoteSubmitted, okAlert}),
       joined({{"tap #flareTasks", "wait-for Voice diary", "tap Voice diary", "wait-for [OK]", "snapshot-task-done",
                "alert OK"},
               toMyDiary,
               {"wait-for May have been saved", "wait-for-gone Loading", "snapshot-listed", "tap Send",
                "wait-for Recording saved successfully 30", "snapshot-sent", "alert OK", "wait-for No entries yet",
                "wait-for-gone Loading", "snapshot-end"}}),
       [sentBeforeRestart](T test) {
         heldOnceAsSent(test, *sentBeforeRestart, 1, 0);
         EXPECT_GE(readsAfterTheUpload(test, diaryListRead), 1u);
         EXPECT_GE(readsAfterTheUpload(test, flareListRead), 1u);
         EXPECT_THAT(test.shownAt("task-done"), HasSubstr("This task is already completed."));
         EXPECT_EQ(occurrences(test.shownAt("listed"), "Night flare"), 1u) << test.shownAt("listed");
         EXPECT_THAT(test.shownAt("sent"), HasSubstr("Recording saved successfully"));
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
      // A diary note recorded in My Diary; after a restart, a flare note from the flare task. The
      // flare list shows the flare note alone, filed under the study's day, and My Diary's list the
      // diary note alone.
      {"DiaryAndFlareVoiceNotesEachOnTheirOwnList", Start::enrolled, {Fault::none, "", ""},
       joined({toMyDiary, voiceNoteRecorded("Morning itch"),
               {"wait-for Recorded", "tap #submitBtn", "wait-for Recording saved successfully 30", "alert OK",
                "wait-for Morning itch", "wait-for-gone Loading", "snapshot-diary"}}),
       joined({toFlareVoiceList,
               {"snapshot-flare-before"},
               voiceNoteRecorded("Night flare"),
               {"wait-for Recorded", "tap #submitBtn", "wait-for Recording saved successfully 30", "alert OK",
                "wait-for Night flare", "wait-for-gone Loading", "snapshot-flare"},
               toMyDiary,
               {"wait-for Morning itch", "wait-for-gone Loading", "snapshot-end"}}),
       [](T test) {
         EXPECT_EQ(callsMade(test, "POST", diaryVoiceUpload), 1u);
         EXPECT_EQ(callsMade(test, "POST", flareVoiceUpload), 1u);
         ASSERT_EQ(test.records("voiceNote").size(), 2u);
         const auto [filed, arrived] = filedAndArrived(test, "Night flare");
         EXPECT_EQ(filed, arrived) << "the flare note, filed under the study's day";
         EXPECT_EQ(filedAndArrived(test, "Morning itch").first, "") << "the diary note, under no day";
         EXPECT_THAT(test.shownAt("flare-before"), Not(HasSubstr("Morning itch")));
         EXPECT_THAT(test.shownAt("flare"), HasSubstr("Night flare"));
         EXPECT_THAT(test.shownAt("flare"), Not(HasSubstr("Morning itch")));
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Morning itch"));
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("Night flare")));
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(FlareVoiceInDoubt, LostReplyRoadsTest,
                         testing::ValuesIn(onBothBackEnds(flareVoiceInDoubtRoads())), roadName);

// A back end in `zone` whose clock runs `ahead` seconds beyond the phone's (behind it when
// negative), the phone's clock at `hour`:`minute` there.
struct SkewedBackEnd {
  const char* name;
  const char* zone;
  int hour;
  int minute;
  std::int64_t ahead;
  bool onTheStudysBackEnd;
  friend void PrintTo(const SkewedBackEnd& row, std::ostream* out) { *out << row.name; }
};

class FlareVoiceOnASkewedBackEndTest : public MovedClockWalkTest, public testing::WithParamInterface<SkewedBackEnd> {
 protected:
  static constexpr const char* email = "skew@example.org";
  static constexpr const char* password = "Secret#S7";
};

// The days `moment` falls on from UTC-12 to UTC+14, the zones' reach: one outside them is filed by
// a clock that is not the phone's.
bool fallsOnInSomeZone(std::int64_t moment, const std::string& day) {
  for (int hours = -12; hours <= 14; ++hours) {
    if (dayIn("UTC", moment + hours * 3600) == day) return true;
  }
  return false;
}

// The reply to the flare note's upload lost; Submit again reads the flare lists of the days around
// its sending, a day either side included, finds it on the back end's day, and sends nothing.
TEST_P(FlareVoiceOnASkewedBackEndTest, TheReadFindsTheNoteOnTheBackEndsDayAndSendsNothing) {
  const SkewedBackEnd& row = GetParam();
  const std::int64_t soonest = std::time(nullptr) + 10 * 60;
  std::int64_t sentAt = localTime(row.zone, soonest, 0, row.hour, row.minute);
  if (sentAt < soonest) sentAt = localTime(row.zone, soonest, 1, row.hour, row.minute);
  clocksAt(sentAt, row.ahead, {"--zone", row.zone});
  enrolThroughTheServer(email, password);
  reachThroughAGateway();
  if (row.onTheStudysBackEnd) gateway->answerAsTheStudysBackEnd();
  gateway->loseReply("POST", flareVoiceUpload, 1);
  programSettings.push_back(std::string("VELM_TIME_ZONE=") + row.zone);
  programSettings.push_back("VELM_REQUEST_TIMEOUT=" + std::to_string(timeOutSeconds));
  const std::string shot = std::string("flare-skew-") + row.name;
  ASSERT_EQ(walk(lines(movedOn(joined({firstStart(email, password), flareVoiceNoteSubmitted,
                                       {"wait-for [OK] 30", snapshot(shot + "-fault"), "alert OK",
                                        "wait-for-gone Loading", "tap #submitBtn",
                                        "wait-for Recording saved successfully 30", snapshot(shot + "-saved"),
                                        "alert OK"}})))),
            0)
      << output;
  EXPECT_EQ(gateway->lostReplies(), 1);

  const auto arrivals = gateway->arrivals();
  EXPECT_EQ(std::count_if(arrivals.begin(), arrivals.end(),
                          [](const auto& arrival) {
                            return arrival.method == "POST" && arrival.path == "/api/" + std::string(flareVoiceUpload);
                          }),
            1)
      << "the read found it: nothing sent again";
  const auto notes = storedRecords("voiceNote");
  ASSERT_EQ(notes.size(), 1u);
  const std::string filed = notes[0].value("flareDay", "");
  study_server::Database database(folder / "server" / "study.sqlite3");
  const auto arrival = database.query("SELECT created_at FROM records WHERE kind = 'voiceNote'");
  const std::int64_t arrivedAt = study_server::integerOf(arrival.at(0).at(0));
  EXPECT_EQ(filed, dayIn(row.zone, arrivedAt)) << "filed under the back end's day in its zone";
  EXPECT_FALSE(fallsOnInSomeZone(arrivedAt - row.ahead, filed))
      << filed << ": the back end's clock put it on a day the phone's moment falls on in no zone";
  const std::string dayRead = "/api/" + std::string(flareListRead) + filed;
  EXPECT_TRUE(std::any_of(arrivals.begin(), arrivals.end(),
                          [&dayRead](const auto& arrival) { return arrival.method == "GET" && arrival.path == dayRead; }))
      << "the list of " << filed << " read";
  EXPECT_THAT(printedAt(shot + "-fault"), HasSubstr("Your voice note 'Night flare' may have been saved"));
  EXPECT_TRUE(recordingsOnThePhone(folder / "phone").empty());
}

// Half an hour ahead near Kiritimati's midnight: its 23:35 on the phone, 00:05 the next day on the
// back end. Ninety minutes behind in Pago Pago: its 01:05 on the phone, 23:35 the day before on
// the back end, twelve hours behind UTC already on the phone's day.
INSTANTIATE_TEST_SUITE_P(
    FlareVoiceInDoubt, FlareVoiceOnASkewedBackEndTest,
    testing::Values(SkewedBackEnd{"KiritimatiAhead", "Pacific/Kiritimati", 23, 35, 30 * 60, false},
                    SkewedBackEnd{"KiritimatiAheadOnTheStudysBackEnd", "Pacific/Kiritimati", 23, 35, 30 * 60, true},
                    SkewedBackEnd{"PagoPagoBehind", "Pacific/Pago_Pago", 1, 5, -90 * 60, false},
                    SkewedBackEnd{"PagoPagoBehindOnTheStudysBackEnd", "Pacific/Pago_Pago", 1, 5, -90 * 60, true}),
    [](const testing::TestParamInfo<SkewedBackEnd>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
