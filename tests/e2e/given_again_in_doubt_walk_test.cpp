// A photograph task's thing whose reply was lost and whose read after it failed too, given again
// as the alert leaves it: the head-area estimate, and a review's retake; and the estimate left in
// doubt as the program ends, named at the next start. The phone reads what the
// task holds before it sends anything again, so the back end holds one of each, with no key to
// keep it so on the study's own back end, and the words agree with what is stored: it may have
// been saved while nothing told, saved once the read shows it.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"
#include "tests/e2e/photographs_sent_before.h"
#include "tests/e2e/view_pictures.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* estimateSave = "patientSelfEstimation/savePatientSelfEstimation";
constexpr const char* photographSave = "qir/surveyImage/save-survey-image";

// The read of the task's photographs that follows the lost reply fails as well.
void theReadAfterTheLossFails(LostReplyRoadsTest& test) {
  test.failingGateway().fail("POST", "qir/surveyImage/getAllImages", 1, 502);
}

std::vector<Road> givenAgainRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The twenty views stored, the estimate of four handprints: its reply lost, the read after it
      // too, so it may have been saved; Next again reads the task, which holds it, and tells it
      // saved with nothing sent again.
      {"EstimateLostThenGivenAgain", Start::enrolled, {Fault::replyLost, "POST", estimateSave, 1},
       joined({{"tap Photographs"}, estimateAfterTheCloseUps("#fourBtn"),
               {"tap Next", "wait-for may have been saved 30", "snapshot-fault", "alert OK", "tap Next",
                "wait-for Data saved successfully 30", "snapshot-end", "alert OK", "wait-for Full Body"}}),
       {},
       [](T test) {
         const auto estimates = test.records("estimation");
         ASSERT_EQ(estimates.size(), 1u);
         EXPECT_EQ(estimates[0].value("rangeMaxVal", ""), "4");
         EXPECT_EQ(callsMade(test, "POST", estimateSave), 1u) << "the read showed it held: nothing sent again";
         expectKeys(test, estimateSave, 1);
         EXPECT_THAT(test.shownAtFault(), HasSubstr("Your estimate of the head and neck '4 handprints' may have been saved"));
         EXPECT_THAT(test.output, Not(HasSubstr("Please check network connection")));
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Data saved successfully"));
       },
       [](LostReplyRoadsTest& test) { photographViews(test.server->port(), test.enrolmentToken, false); },
       nullptr, {}, theReadAfterTheLossFails},
      // The full body stored, its front retaken in its review from library photograph 5: the reply
      // lost, the read after it too, so it may have been saved and the review is left. Retaken
      // again from the same photograph, the section read first holds it: told saved, nothing sent.
      {"ReviewRetakeLostThenGivenAgain", Start::enrolled, {Fault::replyLost, "POST", photographSave, 1},
       joined({{"tap Photographs"}, retakeTheFront, libraryPhotograph(5, "wait-for may have been saved 30"),
               {"snapshot-fault", "alert OK"}, retakeTheFront,
               libraryPhotograph(5, "wait-for Photo successfully saved. 30"),
               {"snapshot-end", "alert OK", "wait-for Section 1 Review"}}),
       {},
       [](T test) {
         EXPECT_EQ(viewRecords(test, "frontOfYourBody"), 1);
         EXPECT_EQ(libraryPhotographOf(test.folder / "server" / "files" / viewPictureName(test, "frontOfYourBody")), 5)
             << "the retake";
         EXPECT_EQ(test.files("surveyImage_"), 4u) << "a picture a view";
         EXPECT_EQ(callsMade(test, "POST", photographSave), 1u) << "the read showed it held: nothing sent again";
         EXPECT_THAT(test.shownAtFault(), HasSubstr("Your photograph of 'Front of your body' may have been saved"));
         EXPECT_THAT(test.output, Not(HasSubstr("Alert \"The network connection was lost.")));
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Photo successfully saved."));
       },
       [](LostReplyRoadsTest& test) { photographViews(test.server->port(), test.enrolmentToken, false, 1); },
       nullptr, {}, theReadAfterTheLossFails},
      // The same estimate left in doubt as the program ends: the next start names it by its count,
      // and the task holds it once.
      {"EstimateInDoubtAtTheEndThenNamedAtTheNextStart", Start::enrolled, {Fault::replyLost, "POST", estimateSave, 1},
       joined({{"tap Photographs"}, estimateAfterTheCloseUps("#fourBtn"),
               {"tap Next", "wait-for may have been saved 30", "snapshot-fault", "alert OK", "quit"}}),
       {"snapshot-end"},
       [](T test) {
         EXPECT_THAT(test.shownAt("named"),
                     HasSubstr("Alert \"Your estimate of the head and neck '4 handprints' may have been saved.\""));
         const auto estimates = test.records("estimation");
         ASSERT_EQ(estimates.size(), 1u);
         EXPECT_EQ(estimates[0].value("rangeMaxVal", ""), "4");
         EXPECT_EQ(callsMade(test, "POST", estimateSave), 1u);
       },
       [](LostReplyRoadsTest& test) { photographViews(test.server->port(), test.enrolmentToken, false); },
       nullptr, {}, theReadAfterTheLossFails},
  };
}

INSTANTIATE_TEST_SUITE_P(GivenAgainInDoubt, LostReplyRoadsTest,
                         testing::ValuesIn(onBothBackEnds(namedAtTheNextStart(
                             givenAgainRoads(), {"EstimateInDoubtAtTheEndThenNamedAtTheNextStart"}))),
                         roadName);

}  // namespace
}  // namespace e2e
