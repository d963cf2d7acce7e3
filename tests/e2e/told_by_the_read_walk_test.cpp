// Things whose reply was lost, told by what a read of the server shows, on both back ends: an
// adverse-event report's first step held leaves the list showing the report as not yet reported,
// opened where it stands; a screening step lost is read for before a word is said; a side of the
// special area found stored by its read back counts among the parts; Sync Data whose days are all
// held says so, and one whose read lists none of them says it was not saved; a screening part's first save dropped is sent again from the part list. Every
// alert's button does what its word says.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// Health days from `from` days back to `to`, in the phone's health store.
void healthDaysInTheStore(LostReplyRoadsTest& test, int from, int to) {
  healthDays(test, from, to);
  test.programSettings.push_back("VELM_HEALTH_DATA_FILE=" + (test.folder / "health.json").string());
}

std::int64_t unreportedEvents(const LostReplyRoadsTest& test) {
  return test.count(
      "SELECT COUNT(*) FROM records WHERE kind = 'adverseEvent' AND json_extract(fields, '$.reported') IN (0, 'false')");
}

// The three days the store holds are kept, each once.
void expectEachDayOnce(const LostReplyRoadsTest& test) {
  std::map<std::string, int> perDay;
  for (const auto& day : test.records("health")) ++perDay[day.value("date", "")];
  EXPECT_EQ(perDay.size(), 3u);
  for (const auto& [date, times] : perDay) EXPECT_EQ(times, 1) << date;
}

// The health read that follows the lost upload fails as well.
void theHealthReadFails(LostReplyRoadsTest& test) {
  test.failingGateway().fail("GET", "appleHealth/getPatientAppleHeathInfo/1/1", 1, 502);
}

std::vector<Road> toldByTheReadRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The first step held past the time-out: the read after it finds the first answer stored and
      // shows the second question, with no word of a lost step; Back to the list, which shows the
      // report as not yet reported (the server holds its first answer); opened from there it stands
      // at its second question, and handed in it is listed once.
      {"AdverseEventFirstStepHeldThenTheList", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "adverseEventAnswers/save", 2},
       joined({firstAnswerGiven,
               {"wait-for \"Question 2 of 5\" 30", "wait-for-gone Loading", "snapshot-fault", "tap #backBtn",
                "wait-for Not yet reported 30", "wait-for Itchy rash on both wrists",
                "wait-for-gone Loading", "snapshot-list", "tap #resumeReportBtn", "wait-for \"Question 2 of 5\" 30",
                "wait-for-gone Loading", "snapshot-resumed"},
               fromTheSecondQuestion,
               {"tap #nextBtn", "wait-for Your adverse event has been recorded", "alert OK",
                "wait-for Itchy rash on both wrists", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("Alert \""))) << "the stored step told as lost";
         EXPECT_THAT(test.shownAt("list"), Not(HasSubstr("No adverse events to show")));
         EXPECT_THAT(test.shownAt("resumed"), HasSubstr("Question 2 of 5"));
         EXPECT_EQ(reportedAdverseEvents(test), 1u);
         EXPECT_EQ(unreportedEvents(test), 0) << "no event left half-reported";
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM answers WHERE questionnaire = 'adverseEvent'"), 5)
             << "each answer once";
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("Not yet reported")));
         EXPECT_EQ(occurrences(test.shownAtEnd(), "Itchy rash on both wrists"), 1u) << test.shownAtEnd();
       }},
      // S1's answer lost and the read after it failing too: told it may have been saved, with OK;
      // Next reads again, finds S2, and sends nothing.
      {"ScreeningStepLostAndItsReadFailed", Start::newcomer, {Fault::replyLost, "POST", "answers/save", 2},
       joined({toStudyList(), toScreening, {"tap Yes", "tap Next", "wait-for may have been saved 30"}, okAlert,
               {"tap Next", "wait-for Demo item S2 30", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(),
                     HasSubstr("Your answer to 'Demo item S1: Has a doctor told you that you have eczema?' may have "
                               "been saved"));
         EXPECT_THAT(test.output, Not(HasSubstr("Alert \"The network connection was lost.")));
         const auto stored = test.answers("screening");
         ASSERT_TRUE(stored.contains(0));
         EXPECT_EQ(stored.at(0).description, "Yes");
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM answers WHERE questionnaire = 'screening'"), 1);
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Question 2 of 5"));
       },
       nullptr, nullptr, {}, [](LostReplyRoadsTest& test) { test.failingGateway().fail("POST", "answers/save", 1, 502); }},
      // The special area's front saved, then its back, that reply lost: the read back shows the
      // back stored, so it is told saved, and the part list counts two parts.
      {"SpecialAreaBackFoundStoredCounts", Start::newcomer, {Fault::replyLost, "POST", "images/save-part-image", 2},
       joined({toScreeningPhotographs(), specialAreaSide("#frontBodyBtn"), libraryPhotograph(1, "wait-for [OK] 30"),
               {"alert OK", "wait-for Please choose your second photo"}, specialAreaSide("#backBodyBtn"),
               libraryPhotograph(2, "wait-for Image saved successfully 30"),
               {"snapshot-fault", "alert OK", "wait-for Please choose your third photo 30", "wait-for-gone Loading",
                "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'partImage'"), 2);
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Please choose your third photo"));
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("Please choose your second photo")));
       }},
      // The arms' first save dropped unsent: "The photograph was not saved." with Retry, which
      // sends it again from the part list; the part is counted and the review can open.
      {"ScreeningPartFirstSaveDroppedThenRetry", Start::newcomer, {Fault::dropped, "POST", "images/save-part-image", 1},
       joined({toScreeningPhotographs(), {"tap Arms and Hands"},
               libraryPhotograph(1, "wait-for The photograph was not saved. 30"),
               {"wait-for [Retry]", "snapshot-fault", "alert Retry", "wait-for Please choose your second photo 30",
                "wait-for-gone Loading", "snapshot-end", "tap #reviewBtn", "wait-for Screening Photos",
                "wait-for Arms and Hands"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'partImage' AND description = 'Arms and Hands'"),
                   1);
         EXPECT_EQ(test.files("partImage"), 1u);
         EXPECT_EQ(callsMade(test, "POST", "images/save-part-image"), 2u) << "the dropped save, then the Retry";
       }},
      // Sync Data's upload reply lost: the days read back hold every day as sent, so it is told
      // saved, never to check the network.
      {"SyncDataLostFoundStored", Start::enrolled,
       {Fault::replyLost, "POST", "appleHealth/saveAppleHeathAndSleepData", 1},
       {"tap Data", "wait-for Sync Data", "tap Sync Data", "wait-for Data Saved Successfully 30", "snapshot-fault",
        "alert Ok", "wait-for-gone Loading", "snapshot-end"},
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("check network")));
         std::set<std::string> dates;
         const auto days = test.records("health");
         for (const auto& day : days) dates.insert(day.value("date", ""));
         EXPECT_EQ(days.size(), 3u);
         EXPECT_EQ(dates.size(), days.size()) << "one record a day";
       },
       [](LostReplyRoadsTest& test) { healthDaysInTheStore(test, 2, 0); }},
      // Sync Data's upload dropped: the days read back list none of them, so it is told not saved
      // (never that it may have been), and the next Sync Data stores each day once.
      {"SyncDataDroppedToldNotSaved", Start::enrolled,
       {Fault::dropped, "POST", "appleHealth/saveAppleHeathAndSleepData", 1},
       {"tap Data", "wait-for Sync Data", "tap Sync Data", "wait-for Your health data was not saved. 30",
        "snapshot-fault", "alert Ok", "wait-for-gone Loading", "tap Sync Data", "wait-for Data Saved Successfully 30",
        "alert Ok", "snapshot-end"},
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), HasSubstr("Tap 'Sync Data' to send it again."));
         EXPECT_THAT(test.shownAtFault(), Not(HasSubstr("may have been saved")));
         expectEachDayOnce(test);
         EXPECT_EQ(callsMade(test, "POST", "appleHealth/saveAppleHeathAndSleepData"), 2u);
       },
       [](LostReplyRoadsTest& test) { healthDaysInTheStore(test, 2, 0); }},
      // The same with the read after it failing too: told the health data may have been saved,
      // with Ok; the next Sync Data sends the days again, each kept once.
      {"SyncDataLostAndItsReadFailed", Start::enrolled,
       {Fault::replyLost, "POST", "appleHealth/saveAppleHeathAndSleepData", 1},
       {"tap Data", "wait-for Sync Data", "tap Sync Data", "wait-for Your health data may have been saved 30",
        "snapshot-fault", "alert Ok", "wait-for-gone Loading", "tap Sync Data", "wait-for Data Saved Successfully 30",
        "alert Ok", "snapshot-end"},
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), HasSubstr("checks what the study holds"));
         expectEachDayOnce(test);
       },
       [](LostReplyRoadsTest& test) { healthDaysInTheStore(test, 2, 0); }, nullptr, {},
       theHealthReadFails},
      // The same left in doubt as the program ends: the next start names the health data; synced
      // again, each day is kept once.
      {"SyncDataInDoubtAtTheEndThenNamedAtTheNextStart", Start::enrolled,
       {Fault::replyLost, "POST", "appleHealth/saveAppleHeathAndSleepData", 1},
       {"tap Data", "wait-for Sync Data", "tap Sync Data", "wait-for Your health data may have been saved 30",
        "snapshot-fault", "alert Ok", "quit"},
       {"tap Data", "wait-for Sync Data", "wait-for-gone Loading", "tap Sync Data",
        "wait-for Data Saved Successfully 30", "snapshot-end", "alert Ok"},
       [](T test) {
         EXPECT_THAT(test.shownAt("named"), HasSubstr("Alert \"Your health data may have been saved.\""));
         expectEachDayOnce(test);
       },
       [](LostReplyRoadsTest& test) { healthDaysInTheStore(test, 2, 0); }, nullptr, {},
       theHealthReadFails},
  };
}

INSTANTIATE_TEST_SUITE_P(ToldByTheRead, LostReplyRoadsTest,
                         testing::ValuesIn(onBothBackEnds(namedAtTheNextStart(
                             toldByTheReadRoads(), {"SyncDataInDoubtAtTheEndThenNamedAtTheNextStart"}))),
                         roadName);

}  // namespace
}  // namespace e2e
