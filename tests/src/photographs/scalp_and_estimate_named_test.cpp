// What the scalp questions and the head-area estimate name at the end of a session: the answer on
// screen until it is recorded, a photograph the back end may hold, and an estimate other than the
// one the back end holds.
#include <gmock/gmock.h>

#include "src/base/unsent_words.h"
#include "src/photographs/close_up_photographs_view_controller.h"
#include "src/photographs/head_area_est_view_controller.h"
#include "tests/src/photographs/photographs_screen_test.h"

namespace app {
namespace photographs_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kRightSide = "Your answer to 'Do you have eczema on the right side of your scalp?' was not saved.";

class ScalpAndEstimateNamedTest : public PhotographsScreenTest {
 protected:
  std::vector<std::string> notices() { return unsentNotices(navigation); }
  std::shared_ptr<CloseUpPhotographsViewController> openCloseUps() {
    return pushScreen<CloseUpPhotographsViewController>(
        "Photograph", "CloseUpPhotographsViewController",
        [](CloseUpPhotographsViewController& screen) { screen.isOptPhotoScreen = true; });
  }
};

// An answer is named while it is on screen; a No moved on from is recorded, and the estimate that
// follows the left side's No leaves nothing named under it.
TEST_F(ScalpAndEstimateNamedTest, AnAnswerIsNamedUntilItIsRecorded) {
  auto screen = openCloseUps();
  EXPECT_THAT(notices(), IsEmpty());
  tap("#yesBtn");
  EXPECT_THAT(notices(), ElementsAre(kRightSide));
  tap("#yesBtn");  // cleared: the answer is now no
  EXPECT_THAT(notices(), ElementsAre(kRightSide));
  tap("#nextBtn");
  EXPECT_THAT(notices(), IsEmpty()) << "the right side's No is recorded";
  tap("#noBtn");
  tap("#nextBtn");
  ASSERT_EQ(topScreen(), "HeadAreaEstViewController");
  EXPECT_THAT(notices(), IsEmpty()) << "the left side's No is recorded";
}

// A Yes whose photograph went and got no reply: the back end may hold the photograph.
TEST_F(ScalpAndEstimateNamedTest, APhotographWhoseReplyWasLostMayBeHeld) {
  backEnd.reply("POST", "qir/surveyImage/save-survey-image", testing_support::ScriptedReply().closedWithoutReply());
  auto screen = openCloseUps();
  tap("#yesBtn");
  tap("#nextBtn");
  tapAlertButton("Camera");
  useCameraPhoto(*screen);
  waitFor(0.5);
  awaitReply(*screen);
  EXPECT_THAT(notices(), ElementsAre("Your photograph for 'Do you have eczema on the right side of your scalp?' may "
                                     "have been saved."));
}

// The earlier estimate preselected is what the back end holds: named only once another is chosen.
TEST_F(ScalpAndEstimateNamedTest, AnEstimateIsNamedOnlyWhenItDiffersFromTheOneHeld) {
  auto screen = pushScreen<HeadAreaEstViewController>("Photograph", "HeadAreaEstViewController",
                                                      [](HeadAreaEstViewController& estimate) {
                                                        estimate.res = photographModel(
                                                            R"({"estimation": {"rangeMaxVal": "3", "selfEstimationId": "215"}})");
                                                      });
  ASSERT_TRUE(screen->selection().showsMark(3));
  EXPECT_THAT(notices(), IsEmpty());
  tap("#fiveBtn");
  EXPECT_THAT(notices(), ElementsAre("Your estimate of the head and neck '5 handprints' was not saved."));
  tap("#threeBtn");
  EXPECT_THAT(notices(), IsEmpty()) << "back to the one the back end holds";
}

}  // namespace
}  // namespace photographs_test
}  // namespace app
