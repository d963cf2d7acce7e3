// An adverse-event report is one thing: a step of it whose reply never came may have been kept, so
// the report reads where it stands before a word is said: past the question the step left, the
// step is stored and the participant goes on from there (a lock that comes then leaves it as it
// was), or, the report handed in, is told so and finds it listed. Each row reads the server's
// database: one reported event, its answers once, and no event left half-reported.
#include <gmock/gmock.h>

#include <fstream>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

std::int64_t unreportedEvents(const LostReplyRoadsTest& test) {
  return test.count(
      "SELECT COUNT(*) FROM records WHERE kind = 'adverseEvent' AND json_extract(fields, '$.reported') IN (0, 'false')");
}

void expectOneEventReportedWhole(const LostReplyRoadsTest& test) {
  EXPECT_EQ(reportedAdverseEvents(test), 1u);
  EXPECT_EQ(unreportedEvents(test), 0) << "no event left half-reported";
  EXPECT_EQ(test.count("SELECT COUNT(*) FROM answers WHERE questionnaire = 'adverseEvent'"), 5) << "each answer once";
  EXPECT_EQ(test.answers("adverseEvent").at(0).answer, "Itchy rash on both wrists");
  EXPECT_EQ(occurrences(test.shownAtEnd(), "Itchy rash on both wrists"), 1u) << test.shownAtEnd();
}

std::vector<Road> reportInDoubtRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The first step (the opening read is the first call) held: the read after it shows the second
      // question, and the lock then leaves the report there.
      {"AdverseEventReportFirstStepHeldThenTheLock", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "adverseEventAnswers/save", 2},
       joined({firstAnswerGiven, {"wait-for \"Question 2 of 5\" 30", "wait-for-gone Loading"}, tenMinutesAwayAndBack,
               {"wait-for \"Question 2 of 5\"", "wait-for-gone Loading", "snapshot-resumed"}, fromTheSecondQuestion,
               {"tap #nextBtn", "wait-for Your adverse event has been recorded", "alert OK",
                "wait-for Itchy rash on both wrists", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.output, Not(HasSubstr("may have been saved"))) << "the read settled the step first";
         expectOneEventReportedWhole(test);
       }},
      // The first step's reply lost: the read after it finds the report at its second question, so
      // nothing of the step goes again and the participant goes on from there.
      {"AdverseEventReportFirstStepLostThenRead", Start::enrolled,
       {Fault::replyLost, "POST", "adverseEventAnswers/save", 2},
       joined({firstAnswerGiven, fromTheSecondQuestion,
               {"tap #nextBtn", "wait-for Your adverse event has been recorded", "alert OK",
                "wait-for Itchy rash on both wrists", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.output, Not(HasSubstr("may have been saved"))) << "no word of a lost step";
         EXPECT_EQ(callsMade(test, "POST", "adverseEventAnswers/save"), 7u) << "each step once, and the read";
         expectOneEventReportedWhole(test);
       }},
      // The last step held, the report handed in: the read after it tells the report saved, and the
      // list that shows it carries no word that called it lost.
      {"AdverseEventReportLastStepHeldPastTheTimeOut", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "adverseEventAnswers/save", 6},
       joined({reportAdverseEvent, {"tap #nextBtn", "wait-for Saved successfully 30", "alert OK",
                                    "wait-for Itchy rash on both wrists", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.output, Not(HasSubstr("may have been saved"))) << "the read settled it first";
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("Alert \""))) << "no word of a lost step over the list";
         expectOneEventReportedWhole(test);
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(ReportInDoubt, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(reportInDoubtRoads())),
                         roadName);

// A step of a report in doubt when the program ends is kept under its event, the same name whichever
// screen opens the report: resumed from its "Not yet reported" row, the report's read takes the step
// over and tells it saved there. A last step in doubt handed the report in: the list's read, which
// shows the event reported, settles it and tells it there, once seen. Either way nothing of it stays
// in doubt on the phone.
constexpr const char* stepPath = "adverseEventAnswers/save";

// The things in doubt in the phone's kept keys.
std::size_t keptInDoubt(const LostReplyRoadsTest& test) {
  std::ifstream stored(test.phoneFolder() / "Library" / "kept-keys.json");
  if (!stored) return 0;
  const auto kept = nlohmann::json::parse(stored, nullptr, false).value("keys", nlohmann::json::array());
  std::size_t inDoubt = 0;
  for (const auto& thing : kept) inDoubt += thing.value("inDoubt", false) ? 1 : 0;
  return inDoubt;
}

void reportedWholeAndNothingInDoubt(const LostReplyRoadsTest& test) {
  EXPECT_EQ(reportedAdverseEvents(test), 1u);
  EXPECT_EQ(test.count("SELECT COUNT(*) FROM answers WHERE questionnaire = 'adverseEvent'"), 5) << "each answer once";
  EXPECT_EQ(test.answers("adverseEvent").at(0).answer, "Itchy rash on both wrists");
  EXPECT_EQ(keptInDoubt(test), 0u) << "a step left in doubt for good";
}

const std::vector<std::string> toTheList = {"tap #sideMenuBtn", "wait-for Adverse Events", "tap Adverse Events",
                                            "wait-for #addEventBtn"};

const std::vector<std::string> stepToldInDoubt = {"wait-for may have been saved 30", "snapshot-fault", "alert OK"};

std::vector<Road> stepKeptRoads() {
  using T = const LostReplyRoadsTest&;
  Road resumed{
      "FirstStepInDoubtAtTheEndResumedFromItsRow", Start::enrolled, {Fault::replyLost, "POST", stepPath, 2},
      joined({firstAnswerGiven, stepToldInDoubt}),
      joined({toTheList,
              {"wait-for Not yet reported 30", "wait-for-gone Loading", "tap #resumeReportBtn",
               "wait-for Your answer to 'Demo item A1: What happened?' is saved. 30", "snapshot-told", "alert OK",
               "wait-for \"Question 2 of 5\""},
              fromTheSecondQuestion,
              {"tap #nextBtn", "wait-for Your adverse event has been recorded 30", "alert OK",
               "wait-for Itchy rash on both wrists", "wait-for-gone Loading", "snapshot-end"}}),
      [](T test) {
        EXPECT_THAT(test.shownAtFault(), HasSubstr("Your answer to 'Demo item A1: What happened?' may have been saved"));
        EXPECT_THAT(test.shownAt("told"), HasSubstr("AddSideEffectViewController"));
        EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("Not yet reported")));
        reportedWholeAndNothingInDoubt(test);
      },
      nullptr, nullptr, {{Fault::dropped, "POST", stepPath, 3}}};
  resumed.namedAtTheNextStart = true;

  // The last step's reply lost hands the report in; the list read after the restart shows it.
  Road handedIn{
      "LastStepInDoubtAtTheEndSettledByTheList", Start::enrolled, {Fault::replyLost, "POST", stepPath, 6},
      joined({reportAdverseEvent, {"tap #nextBtn"}, stepToldInDoubt}),
      joined({toTheList,
              {"wait-for is saved. 30", "snapshot-told", "alert OK", "wait-for Itchy rash on both wrists",
               "wait-for-gone Loading", "snapshot-end"}}),
      [](T test) {
        EXPECT_THAT(test.shownAt("told"), HasSubstr("SideEffectListViewController"));
        EXPECT_THAT(test.shownAt("told"), HasSubstr("Your answer to"));
        EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("Alert \""))) << "told once";
        reportedWholeAndNothingInDoubt(test);
      },
      nullptr, nullptr, {{Fault::dropped, "POST", stepPath, 7}}};
  handedIn.namedAtTheNextStart = true;
  return {resumed, handedIn};
}

INSTANTIATE_TEST_SUITE_P(AdverseEventStepKept, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(stepKeptRoads())),
                         roadName);

}  // namespace
}  // namespace e2e
