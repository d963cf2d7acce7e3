// An adverse-event report is one thing: a step of it held past the program's time-out may have been
// kept, so the report stays on its question and says so, and the lock that comes then leaves it as
// it was. Uncovered, the report reads where it stands: past the question the step left, the step
// is stored, the words that called it lost are taken back, and the participant goes on from there,
// or, the report handed in, is told so and finds it listed. Each row reads the server's database:
// one reported event, its answers once, and no event left half-reported.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// The step told as one that may have been saved, kept as the picture "fault", then ten minutes
// away and the passcode.
std::vector<std::string> toldInDoubtThenTheLock(const std::string& question) {
  return joined({{"wait-for Your answer to '" + question + "' may have been saved 30", "snapshot-fault"},
                 tenMinutesAwayAndBack});
}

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
      // The first step (the opening read is the first call) held: the report resumes at its
      // second question.
      {"AdverseEventReportFirstStepHeldThenTheLock", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "adverseEventAnswers/save", 2},
       joined({firstAnswerGiven, toldInDoubtThenTheLock("Demo item A1: What happened?"),
               {"wait-for \"Question 2 of 5\"", "wait-for-gone [OK]", "snapshot-resumed"}, fromTheSecondQuestion,
               {"tap #nextBtn", "wait-for Your adverse event has been recorded", "alert OK",
                "wait-for Itchy rash on both wrists", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), HasSubstr("checks what the study holds"));
         EXPECT_THAT(test.shownAt("resumed"), Not(HasSubstr("may have been saved"))) << "the lost words taken back";
         expectOneEventReportedWhole(test);
       }},
      // The first step's reply lost, its answer changed since and Next: the read finds the report
      // at its second question, so the change is not sent, the first answer stands, and the
      // participant hears so.
      {"AdverseEventReportFirstStepLostThenChanged", Start::enrolled,
       {Fault::replyLost, "POST", "adverseEventAnswers/save", 2},
       joined({firstAnswerGiven, okAlert,
               {"wait-for-gone Loading", "type #blankTextField , since Monday", "tap #nextBtn",
                "wait-for saved as first given 30", "snapshot-told", "alert OK", "wait-for \"Question 2 of 5\""},
               fromTheSecondQuestion,
               {"tap #nextBtn", "wait-for Your adverse event has been recorded", "alert OK",
                "wait-for Itchy rash on both wrists", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAt("told"),
                     HasSubstr("Your answer to 'Demo item A1: What happened?' was saved as first given"));
         EXPECT_THAT(test.shownAt("told"), HasSubstr("The change you made since was not sent."));
         expectOneEventReportedWhole(test);
       }},
      // The last step held, the report handed in: uncovered, the report is told saved, and the
      // list that shows it carries no word that called it lost.
      {"AdverseEventReportLastStepHeldThenTheLock", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "adverseEventAnswers/save", 6},
       joined({reportAdverseEvent, {"tap #nextBtn"}, toldInDoubtThenTheLock("Demo item A5: Add a photograph of the area"),
               {"wait-for Saved successfully", "wait-for-gone may have been saved", "alert OK",
                "wait-for Itchy rash on both wrists", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), HasSubstr("may have been saved"));
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("Alert \""))) << "no word of a lost step over the list";
         expectOneEventReportedWhole(test);
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(ReportInDoubt, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(reportInDoubtRoads())),
                         roadName);

}  // namespace
}  // namespace e2e
