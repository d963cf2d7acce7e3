// The photograph hub against the test back end: the sections' ticks and gate, Submit only once
// every section holds all four of its own views (leading to the scalp questions until the estimate
// is stored), the failure titles, and opening a section.
#include <gmock/gmock.h>

#include "platform/net/reachability.h"
#include "src/photographs/full_body_review_view_controller.h"
#include "src/photographs/full_body_view_controller.h"
#include "src/photographs/instructions_table_view_cell.h"
#include "src/photographs/photograph_view_controller.h"
#include "tests/src/photographs/photographs_screen_test.h"

namespace app {
namespace photographs_test {
namespace {

using testing_support::ScriptedReply;

const std::string kFullBody =
    storedSection({"frontOfYourBody", "leftSideOfYourBody", "rightSideOfYourBody", "backOfYourBody"});
const std::string kUpperBody =
    storedSection({"frontOfYourUpperBody", "leftSideofYourUpperBody", "rightSideofYourUpperBody", "backOfUpperBody"});
const std::string kLowerBody = storedSection(
    {"frontOfYourLowerBody", "leftSideOfYourLowerBody", "rightSideOfYourLowerBody", "backOfYourLowerBody"});
const std::string kHeadAndNeck =
    storedSection({"frontOfHeadAndNeck", "leftSideOfHeadAndNeck", "rightSideOfHeadAndNeck", "backOfHeadAndNeck"});
const std::string kCloseUps = storedSection({"part1", "part2", "part3", "part4"});

class PhotographHubTest : public PhotographsScreenTest {
 protected:
  std::shared_ptr<PhotographViewController> openHub() {
    auto hub = pushScreen<PhotographViewController>("Photograph", "PhotographViewController");
    awaitReply(*hub);
    return hub;
  }
  bool submitShown(const PhotographViewController& hub) const {
    return !hub.nextBtn->isHidden() && hub.nextBtn->title(platform::UIControlStateNormal) == "Submit";
  }
};

TEST_F(PhotographHubTest, SubmitNeedsEverySectionWithAllFourOfItsOwnViews) {
  // The full body lacks its back view and the upper body has nothing but it; the other sections
  // are complete. A mark earned in one section must not finish another.
  answerPhotographs(R"({"fullBody": )" +
                    storedSection({"frontOfYourBody", "leftSideOfYourBody", "rightSideOfYourBody"}) +
                    R"(, "upperBody": )" + storedSection({"backOfUpperBody"}) + R"(, "lowerBody": )" + kLowerBody +
                    R"(, "headAndNeck": )" + kHeadAndNeck + R"(, "standardizedCloseUp": )" + kCloseUps + "}");
  auto hub = openHub();
  EXPECT_FALSE(submitShown(*hub));
  EXPECT_EQ(requestsTo("qir/surveyImage/getAllImages").front().query.find("studyId")->second, "3");

  // Later the full body is complete while the upper body still has only its back view: a section
  // once counted complete stays so, and the upper body must never have counted.
  answerPhotographs(R"({"fullBody": )" + kFullBody + R"(, "upperBody": )" + storedSection({"backOfUpperBody"}) +
                    R"(, "lowerBody": )" + kLowerBody + R"(, "headAndNeck": )" + kHeadAndNeck +
                    R"(, "standardizedCloseUp": )" + kCloseUps + "}");
  hub->viewWillAppear(false);
  awaitReply(*hub);
  EXPECT_FALSE(submitShown(*hub));

  answerPhotographs(R"({"fullBody": )" + kFullBody + R"(, "upperBody": )" + kUpperBody + R"(, "lowerBody": )" +
                    kLowerBody + R"(, "headAndNeck": )" + kHeadAndNeck + R"(, "standardizedCloseUp": )" + kCloseUps +
                    "}");
  hub->viewWillAppear(false);
  awaitReply(*hub);
  ASSERT_TRUE(submitShown(*hub));
  // The close-ups' review is the one that leads on to the scalp questions and the estimate.
  tap("4 photos where YOUR disease is the worst");
  EXPECT_EQ(topScreen(), "CloseUpReviewViewController");
  navigation->popViewController(false);
  settle();
  // Without the estimate the task is not done: Submit leads to the scalp questions before it.
  tap("Submit");
  EXPECT_EQ(topScreen(), "CloseUpPhotographsViewController");
  EXPECT_FALSE(driver.alert());
  navigation->popViewController(false);
  settle();

  answerPhotographs(R"({"fullBody": )" + kFullBody + R"(, "upperBody": )" + kUpperBody + R"(, "lowerBody": )" +
                    kLowerBody + R"(, "headAndNeck": )" + kHeadAndNeck + R"(, "standardizedCloseUp": )" + kCloseUps +
                    R"(, "estimation": {"rangeMaxVal": "2", "selfEstimationId": "9"}})");
  hub->viewWillAppear(false);
  awaitReply(*hub);
  tap("Submit");
  EXPECT_EQ(alertTitle(), "");
  EXPECT_EQ(driver.alert()->message, "Photograph module is completed");
  tapAlertButton("OK");
  EXPECT_EQ(topScreen(), "HomeViewController");
  EXPECT_EQ(navigation->viewControllers().size(), 1u) << "Submit returns to the home screen below, piling up nothing";
}

// The hub reads the stored photographs at each appearance. Covered and uncovered (the lock) while
// its first read is out, it reads again; the first read's reply, landing last, holds the photographs
// as they were before the second and must not take the screen back to them.
TEST_F(PhotographHubTest, AReadAnsweredAfterALaterReadChangesNothing) {
  const std::string earlier = R"({"fullBody": )" +
                              storedSection({"frontOfYourBody", "leftSideOfYourBody", "rightSideOfYourBody"}) +
                              R"(, "upperBody": )" + kUpperBody + R"(, "lowerBody": )" + kLowerBody +
                              R"(, "headAndNeck": )" + kHeadAndNeck + R"(, "standardizedCloseUp": )" + kCloseUps + "}";
  const std::string later = R"({"fullBody": )" + kFullBody + R"(, "upperBody": )" + kUpperBody +
                            R"(, "lowerBody": )" + kLowerBody + R"(, "headAndNeck": )" + kHeadAndNeck +
                            R"(, "standardizedCloseUp": )" + kCloseUps +
                            R"(, "estimation": {"rangeMaxVal": "2", "selfEstimationId": "9"}})";
  backEnd.replyInTurn("POST", "qir/surveyImage/getAllImages",
                      {photographsReply(earlier).heldUntilReleased(), photographsReply(later)});
  auto hub = pushScreen<PhotographViewController>("Photograph", "PhotographViewController");
  awaitRequests("qir/surveyImage/getAllImages", 1);
  auto lock = std::make_shared<platform::UIViewController>();
  lock->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  navigation->present(lock, false);
  settle();
  lock->dismiss(false);
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return submitShown(*hub); })) << "the later read is shown";

  backEnd.server.releaseHeldReplies();
  awaitReply(*hub);
  ASSERT_EQ(requestsTo("qir/surveyImage/getAllImages").size(), 2u);
  auto fullBody = std::dynamic_pointer_cast<InstructionsTableViewCell>(hub->photographTableView->cellForRow({0, 0}));
  ASSERT_TRUE(fullBody);
  EXPECT_FALSE(fullBody->checkBoxView->isHidden()) << "the full body stays ticked";
  tap("Submit");
  EXPECT_EQ(alertMessage(), "Photograph module is completed") << "the estimate the later read holds is kept";
}

TEST_F(PhotographHubTest, TheGateOpensOnlyAfterTheEarlierSections) {
  answerPhotographs(R"({"fullBody": )" + kFullBody + R"(, "upperBody": )" + kUpperBody + "}");
  auto hub = openHub();
  tap("4 photos where YOUR disease is the worst");
  EXPECT_EQ(driver.alert()->message, "Please complete the Section 3 review to proceed further");
  dismissAlert();
  tap("Full Body");
  EXPECT_EQ(topScreen(), "FullBodyReviewViewController") << "a complete section opens its review, not its capture";
  navigation->popViewController(false);
  settle();
  tap("Lower Body");
  auto capture = std::dynamic_pointer_cast<FullBodyViewController>(navigation->topViewController());
  ASSERT_TRUE(capture);
  EXPECT_EQ(capture->selectedPhotoGraph, "Lower Body");
  EXPECT_TRUE(capture->res && capture->res->upperBody);
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*hub->view()).empty());
}

TEST_F(PhotographHubTest, AHealthyControlSeesFourSectionsAndTheFlareTaskLoadsItsOwnPhotographs) {
  platform::UserDefaults::standard().set(std::string("HEALTHY_CONTROL"), SessionKey::healthConditions);
  backEnd.reply(
      "POST", "flareTask/getAllImages",
      ScriptedReply(200, R"({"data": {"fullBody": )" + kFullBody + R"(, "upperBody": )" + kUpperBody +
                             R"(, "lowerBody": )" + kLowerBody + R"(, "headAndNeck": )" + kHeadAndNeck + "}}"));
  auto hub = pushScreen<PhotographViewController>(
      "Photograph", "PhotographViewController",
      [](PhotographViewController& screen) { TaskLaunchValues values;
                                                    values.isFlare = true;
                                                    screen.prepareForTask(values); });
  awaitReply(*hub);
  EXPECT_EQ(hub->photographTableView->numberOfRows(0), 4);
  EXPECT_FALSE(submitShown(*hub)) << "without close-ups even a healthy control has no Submit";
  EXPECT_EQ(requestsTo("flareTask/getAllImages").size(), 1u);
  // A section's review reads the flare task's photographs too.
  tap("Full Body");
  auto review = std::dynamic_pointer_cast<FullBodyReviewViewController>(navigation->topViewController());
  ASSERT_TRUE(review);
  awaitReply(*review);
  EXPECT_TRUE(review->isFlare);
  EXPECT_EQ(requestsTo("flareTask/getAllImages").size(), 2u);
  EXPECT_TRUE(requestsTo("qir/surveyImage/getAllImages").empty());
}

TEST_F(PhotographHubTest, FailuresShowTheNetworkTitlesAndLeaveTheListAsItWas) {
  struct Case {
    ScriptedReply reply;
    const char* title;
  };
  const Case cases[] = {
      {ScriptedReply(200, R"({"error": {"code": 500, "message": "The Internet is down"}})"),
       "Please check network connection"},
      {ScriptedReply(200, R"({"error": {"code": 500, "message": "THE REQUEST TIMED out on the network"}})"),
       "Network connection was lost"},
      {ScriptedReply(200, R"({"data": {"fullBody": {"frontOfYourBody": [{"id": "1"}]}}})"),
       "Request is taking longer than expected. Please try restarting the app or check your internet connection"},
      // Neither "data" nor "error": the decoder says nothing, and the screen must not wait on.
      {ScriptedReply(200, R"({"message": "maintenance"})"),
       "Request is taking longer than expected. Please try restarting the app or check your internet connection"},
  };
  for (const Case& c : cases) {
    backEnd.reply("POST", "qir/surveyImage/getAllImages", c.reply);
    auto hub = openHub();
    EXPECT_EQ(alertTitle(), c.title) << c.reply.body;
    EXPECT_EQ(driver.alert()->buttons, (std::vector<std::string>{"OK", "Retry"})) << "OK lets the participant go";
    EXPECT_FALSE(hub->res);
    tapAlertButton("OK");
    EXPECT_FALSE(driver.currentAlert()) << "OK sends nothing again";
  }
  // Retry reads again, and the rows it brings answer.
  backEnd.reply("POST", "qir/surveyImage/getAllImages", cases[0].reply);
  const std::size_t readsBefore = requestsTo("qir/surveyImage/getAllImages").size();
  auto hub = openHub();
  ASSERT_EQ(alertTitle(), "Please check network connection");
  answerPhotographs(R"({"fullBody": {}})");
  tapAlertButton("Retry");
  awaitReply(*hub);
  EXPECT_EQ(requestsTo("qir/surveyImage/getAllImages").size(), readsBefore + 2);
  EXPECT_TRUE(hub->res) << "the rows answer after the Retry's read";
  EXPECT_FALSE(driver.currentAlert());
  platform::Reachability::shared().setReachable(false);
  auto offline = pushScreen<PhotographViewController>("Photograph", "PhotographViewController");
  EXPECT_EQ(alertTitle(), "Please check network connection.");
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*offline->view()).empty());
}

}  // namespace
}  // namespace photographs_test
}  // namespace app
