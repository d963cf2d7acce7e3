// A review's retake whose save never reached the server: the section read back shows the picture
// the retake was to replace, so the retake is told not saved, never lost nor saved; its Retry sends
// the same shot again, and the view holds one picture, the retake's. And the review's own read
// dropped: told as the network failure it is, never as a sign-in to make again.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"
#include "tests/e2e/photographs_sent_before.h"
#include "tests/e2e/view_pictures.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

std::vector<Road> droppedRetakeRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The full body stored from another phone; its front retaken in its review from library
      // photograph 5, the save dropped unsent.
      {"GuidedReviewRetakeDropped", Start::enrolled, {Fault::dropped, "POST", "qir/surveyImage/save-survey-image", 1},
       joined({{"tap Photographs"}, retakeTheFront, libraryPhotograph(5, "wait-for The photograph was not saved. 30"),
               {"wait-for [Retry]", "snapshot-fault", "alert Retry", "wait-for Photo successfully saved. 30", "alert OK",
                "wait-for Section 1 Review", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(viewRecords(test, "frontOfYourBody"), 1);
         EXPECT_EQ(libraryPhotographOf(test.folder / "server" / "files" / viewPictureName(test, "frontOfYourBody")), 5)
             << "the retake";
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'surveyImage'"), 4) << "a picture a view";
         const auto arrivals = test.failingGateway().arrivals();
         std::vector<bool> saves;
         for (const auto& arrival : arrivals) {
           if (arrival.path == "/api/qir/surveyImage/save-survey-image") saves.push_back(arrival.keyed);
         }
         EXPECT_THAT(saves, testing::ElementsAre(true, true)) << "the dropped save and its Retry, each keyed";
         EXPECT_THAT(test.shownAtFault(), HasSubstr("The photograph was not saved."));
         EXPECT_THAT(test.output, Not(HasSubstr("Alert \"The network connection was lost.")));
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Section 1 Review"));
       },
       [](LostReplyRoadsTest& test) { photographViews(test.server->port(), test.enrolmentToken, false, 1); }},
      // The full body stored from another phone; the section review's read of it dropped unsent.
      {"SectionReviewReadDropped", Start::enrolled, {Fault::dropped, "POST", "qir/surveyImage/getAllImages", 2},
       {"tap Photographs", "wait-for Full Body", "tap Full Body", "wait-for Please check network connection 30",
        "snapshot-fault", "alert OK", "wait-for Section 1 Review", "snapshot-end"},
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtFault(), HasSubstr("[OK]"));
         EXPECT_THAT(test.output, Not(HasSubstr("Please login again")));
         EXPECT_THAT(test.output, Not(HasSubstr("[Retry]")));
         EXPECT_EQ(viewRecords(test, "frontOfYourBody"), 1) << "nothing changed";
       },
       [](LostReplyRoadsTest& test) { photographViews(test.server->port(), test.enrolmentToken, false, 1); }},
  };
}

INSTANTIATE_TEST_SUITE_P(DroppedRetakes, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(droppedRetakeRoads())), roadName);

}  // namespace
}  // namespace e2e
