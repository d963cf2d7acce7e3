// The thank-you screen looks up the task list on the test clock and offers the next survey.

#include <gtest/gtest.h>

#include "platform/foundation/run_loop.h"
#include "src/surveys/survey_thankyou_view_controller.h"
#include "tests/src/surveys/survey_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

class SurveyThankyouTest : public SurveyScreenTest {
 protected:
  static constexpr const char* kTaskListPath = "qir/patient/task-list";

  void SetUp() override {
    SurveyScreenTest::SetUp();
    useTestClock();
  }
  std::shared_ptr<SurveyThankyouViewController> showThanks(const std::string& message = "") {
    auto root = std::make_shared<SceneDouble>("Root");
    navigation = platform::UINavigationController::withRoot(root);
    show(navigation);
    auto thanks = platform::UIStoryboard::named("Main")->instantiateViewController<SurveyThankyouViewController>(
        "SurveyThankyouViewController");
    thanks->messageStr = message;
    navigation->pushViewController(thanks, false);
    settle();
    return thanks;
  }
  // Lets the pause pass and waits until the lookup has ended.
  void awaitLookup(SurveyThankyouViewController& thanks) {
    platform::RunLoop::main().runFor(SurveyThankyouViewController::kLookupDelay);
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return !thanks.activityIndicator->isAnimating(); }))
        << "the lookup never ended";
    settle();
  }
  std::size_t lookups() const {
    std::size_t count = 0;
    for (const auto& request : backEnd.requests()) count += request.path == std::string("/api/") + kTaskListPath;
    return count;
  }
};

const char* kTasks = R"({"data": {"totalProgress": 40, "list": [
    {"taskId": 5, "taskName": "Photo", "taskStatus": "current", "taskType": "photo"},
    {"taskId": 8, "taskName": "NRS Pain", "taskStatus": "current", "taskType": "survey"},
    {"taskId": 9, "taskName": "POEM", "taskStatus": "current", "taskType": "survey"}]}})";

TEST_F(SurveyThankyouTest, OffersTheFirstCurrentSurveyAfterThePause) {
  backEnd.reply("GET", kTaskListPath, ScriptedReply(200, kTasks));
  auto thanks = showThanks();
  EXPECT_EQ(thanks->thankuLbl->text(), "Thank you for completing the survey.");
  EXPECT_EQ(thanks->titleLbl->text(), "Thanks For Survey");
  EXPECT_TRUE(thanks->backBtn->isHidden());
  EXPECT_EQ(lookups(), 0u);
  tap("#yesBtn");
  EXPECT_EQ(topScreen(), "SurveyThankyouViewController");

  awaitLookup(*thanks);
  EXPECT_EQ(lookups(), 1u);
  EXPECT_EQ(thanks->yesBtn->currentTitle(), "Go To Next Survey");
  EXPECT_FALSE(thanks->yesBtn->isHidden());
  EXPECT_TRUE(thanks->activityIndicator->isHidden());

  answerSteps(StepReply{});
  tap("Go To Next Survey");
  ASSERT_EQ(topScreen(), "SurveyViewController");
  auto next = std::dynamic_pointer_cast<SurveyViewController>(navigation->topViewController());
  EXPECT_EQ(next->surveyId, "8");
  EXPECT_EQ(next->surveyTitle, "Pain Numerical Rating Score");
  EXPECT_FALSE(next->isFlare);
  awaitReply(*next);
}

TEST_F(SurveyThankyouTest, ShowsTheMessageOfTheLastReply) {
  backEnd.reply("GET", kTaskListPath, ScriptedReply(200, kTasks));
  auto thanks = showThanks("Your score is 12.");
  EXPECT_EQ(thanks->thankuLbl->text(), "Your score is 12.");
}

TEST_F(SurveyThankyouTest, ATaskWithoutIdOrKnownNameOpensWithDefaults) {
  backEnd.reply("GET", kTaskListPath,
                ScriptedReply(200, R"({"data": {"list": [{"taskName": "Weekly", "taskStatus": "current",
                                                          "taskType": "survey"}]}})"));
  auto thanks = showThanks();
  awaitLookup(*thanks);
  answerSteps(StepReply{});
  tap("Go To Next Survey");
  auto next = std::dynamic_pointer_cast<SurveyViewController>(navigation->topViewController());
  ASSERT_TRUE(next);
  EXPECT_EQ(next->surveyId, "0");
  EXPECT_EQ(next->surveyTitle, "");
  awaitReply(*next);
}

TEST_F(SurveyThankyouTest, WithoutACurrentSurveyOnlyHomeIsOffered) {
  const char* replies[] = {
      R"({"data": {"list": [{"taskId": 3, "taskStatus": "upcoming", "taskType": "survey"}]}})",
      R"({"data": {"list": []}})",
      R"({"data": {}})",
  };
  for (const char* reply : replies) {
    backEnd.reply("GET", kTaskListPath, ScriptedReply(200, reply));
    auto thanks = showThanks();
    awaitLookup(*thanks);
    EXPECT_TRUE(thanks->yesBtn->isHidden()) << reply;
    EXPECT_TRUE(thanks->activityIndicator->isHidden()) << reply;
    EXPECT_FALSE(driver.currentAlert()) << reply;
  }
  tap("Go To Home Screen");
  EXPECT_EQ(topScreen(), "HomeViewController") << "back to the home screen below, not a second tab bar";
}

TEST_F(SurveyThankyouTest, AFailedLookupSaysWhyAndOffersNoSurvey) {
  const struct {
    ScriptedReply reply;
    const char* title;
  } cases[] = {
      {ScriptedReply(200, R"({"error": {"code": 3, "message": "No internet"}, "data": {"list": []}})"),
       "Please check network connection"},
      {ScriptedReply(200, R"({"data": {"list": [{"taskId": "12"}]}})"),
       "Request is taking longer than expected. Please try restarting the app or check your internet connection"},
      {ScriptedReply(200, "[]"),
       "Request is taking longer than expected. Please try restarting the app or check your internet connection"},
  };
  for (const auto& c : cases) {
    backEnd.reply("GET", kTaskListPath, c.reply);
    auto thanks = showThanks();
    awaitLookup(*thanks);
    EXPECT_EQ(alertTitle(), c.title) << c.reply.body;
    EXPECT_EQ(alertButton(), "Retry");
    EXPECT_TRUE(thanks->yesBtn->isHidden());
    dismissAlert();
  }
}

}  // namespace
}  // namespace app
