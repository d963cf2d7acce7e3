// The survey screen driven as a participant would, over the test back end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/net/reachability.h"
#include "platform/ui/packages/progress_hud.h"
#include "src/base/navigation_flags.h"
#include "src/home/task_routing.h"
#include "src/surveys/survey_thankyou_view_controller.h"
#include "src/network/told_headers.h"
#include "tests/src/surveys/survey_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

TEST_F(SurveyScreenTest, OpeningAsksForTheCurrentQuestionAndShowsIt) {
  answerSteps(StepReply{});
  auto survey = pushSurvey("42", "Itch Numerical Rating Score");
  EXPECT_EQ(survey->progressLbl->text(), "Question 1 of 0");
  EXPECT_FLOAT_EQ(survey->progressView->progress(), 0.1f);
  awaitReply(*survey);

  EXPECT_EQ(stepBodies(), std::vector<nlohmann::json>{body("42", "", "", "NONE")});
  EXPECT_EQ(survey->titleLbl->text(), "Itch Numerical Rating Score");
  EXPECT_EQ(survey->progressLbl->text(), "Question 1 of 3");
  EXPECT_NEAR(survey->progressView->progress(), 1.0 / 3, 1e-6);
  EXPECT_TRUE(survey->previousBtn->isHidden());
  EXPECT_FALSE(survey->nextBtn->isHidden());
  EXPECT_EQ(title(*survey->nextBtn), "Next");
  EXPECT_TRUE(driver.find("a. Yes"));
  EXPECT_TRUE(driver.find("b. No"));
}

// A task of the home list opens the survey with its id and title, on the flare road for a flare task.
TEST_F(SurveyScreenTest, ATaskOpensTheSurveyWithItsIdAndTitle) {
  answerSteps(StepReply{});
  answerSteps(StepReply{}, kFlareStepPath);
  for (const auto segment : {SegmentType::Pending, SegmentType::Flare}) {
    auto root = std::make_shared<SceneDouble>("Root");
    navigation = platform::UINavigationController::withRoot(root);
    // The app's navigation stacks hide the bar: each screen draws its own header.
    navigation->setNavigationBarHidden(true, false);
    show(navigation);
    settle();
    openTask(*root, segment, "12", "Itch Survey");
    auto survey = std::dynamic_pointer_cast<SurveyViewController>(navigation->topViewController());
    ASSERT_TRUE(survey);
    awaitReply(*survey);
    EXPECT_EQ(survey->titleLbl->text(), "Itch Numerical Rating Score");
    EXPECT_EQ(survey->isFlare, segment == SegmentType::Flare);
  }
  const auto requests = backEnd.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, std::string("/api/") + kStepPath);
  EXPECT_EQ(requests[1].path, std::string("/api/") + kFlareStepPath);
  for (const auto& request : requests) EXPECT_EQ(request.json->at("surveyId"), "12");
}

TEST_F(SurveyScreenTest, TheTappedChoiceIsPostedWithNextAndPreviousStepsBack) {
  answerSteps(StepReply{});
  auto survey = openSurvey("42", "EQ-5D");
  StepReply second;
  second.type = "DICHOTOMOUS";
  second.index = 2;
  answerSteps(second);
  tap("b. No");
  tapAndAwait(*survey, "Next");
  EXPECT_EQ(stepBodies().back(), body("42", "12", "No", "TRUE"));
  EXPECT_EQ(survey->progressLbl->text(), "Question 2 of 3");
  EXPECT_FALSE(survey->previousBtn->isHidden());

  answerSteps(StepReply{});
  tapAndAwait(*survey, "Previous");
  EXPECT_EQ(stepBodies().back(), body("42", "", "", "FALSE"));
  EXPECT_TRUE(survey->previousBtn->isHidden());
  EXPECT_EQ(topScreen(), "SurveyViewController");
}

TEST_F(SurveyScreenTest, OneQuestionMayBeLeftBlank) {
  answerSteps(StepReply{});
  auto survey = openSurvey("42", "DLQI");
  StepReply second;
  second.index = 2;
  second.skipCount = 1;
  answerSteps(second);
  tapAndAwait(*survey, "Next");
  EXPECT_EQ(stepBodies().back(), body("42", "", "", "TRUE"));

  const auto sent = stepBodies().size();
  tap("Next");
  EXPECT_EQ(alertTitle(), "No more than 1 question may be left blank to score this questionnaire.");
  EXPECT_EQ(alertButton(), "OK");
  EXPECT_EQ(stepBodies().size(), sent);
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*survey->view()).empty());
}

TEST_F(SurveyScreenTest, SubmittingTheLastQuestionThanksOrReturns) {
  StepReply last;
  last.index = 3;
  last.last = true;
  StepReply done = last;
  done.message = "Your score was saved.";

  answerSteps(last);
  auto survey = openSurvey("42", "POEM");
  EXPECT_EQ(title(*survey->nextBtn), "Submit");
  answerSteps(done);
  tap("a. Yes");
  tapAndAwait(*survey, "Submit");
  ASSERT_EQ(topScreen(), "SurveyThankyouViewController");
  auto thanks = std::dynamic_pointer_cast<SurveyThankyouViewController>(navigation->topViewController());
  EXPECT_EQ(thanks->messageStr, "Your score was saved.");

  answerSteps(last, kFlareStepPath);
  auto flare = openSurvey("43", "", true);
  answerSteps(done, kFlareStepPath);
  tap("a. Yes");
  tapAndAwait(*flare, "Submit");
  EXPECT_EQ(topScreen(), "Root");
  EXPECT_EQ(stepBodies(kFlareStepPath).back(), body("43", "11", "Yes", "TRUE"));
}

TEST_F(SurveyScreenTest, PreviousFromTheLastQuestionNeitherThanksNorReturns) {
  StepReply last;
  last.index = 3;
  last.last = true;
  answerSteps(last);
  auto survey = openSurvey("42", "POEM");
  StepReply second;
  second.index = 2;
  answerSteps(second);
  tapAndAwait(*survey, "Previous");
  EXPECT_EQ(topScreen(), "SurveyViewController");
  EXPECT_EQ(survey->progressLbl->text(), "Question 2 of 3");
}

// The one yes/no question of the blood-draw check, survey "77".
class BloodDrawTest : public SurveyScreenTest {
 protected:
  std::shared_ptr<SurveyViewController> openBloodDrawCheck() {
    StepReply single;
    single.type = "DICHOTOMOUS";
    single.total = 1;
    single.last = true;
    answerSteps(single);
    return openSurvey("77", "At-Home Capillary Blood Draw");
  }
};

TEST_F(BloodDrawTest, AnsweredNoReturnsWithoutPosting) {
  auto survey = openBloodDrawCheck();
  EXPECT_TRUE(survey->nextBtn->isHidden());
  tap("No");
  EXPECT_FALSE(survey->nextBtn->isHidden());
  EXPECT_EQ(title(*survey->nextBtn), "Submit");
  const auto sent = stepBodies().size();
  tap("Submit");
  EXPECT_EQ(alertTitle(), "Please come back when you have completed the home capillary blood draw.");
  dismissAlert();
  EXPECT_EQ(topScreen(), "Root");
  EXPECT_EQ(stepBodies().size(), sent);
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*survey->view()).empty());
}

TEST_F(BloodDrawTest, AnsweredYesIsPosted) {
  auto survey = openBloodDrawCheck();
  tap("No");
  tap("Yes");
  tapAndAwait(*survey, "Submit");
  EXPECT_EQ(stepBodies().back(), body("77", "11", "Yes", "TRUE"));
  EXPECT_EQ(topScreen(), "SurveyThankyouViewController");
}

TEST_F(SurveyScreenTest, AnInformationPageShowsItsTextAndContinueMovesOn) {
  StepReply page;
  page.information = "The next questions ask about sleep.";
  answerSteps(page);
  auto survey = openSurvey("42", "PREPI");
  EXPECT_FALSE(survey->informativeLbl->isHidden());
  EXPECT_EQ(survey->informativeLbl->text(), "The next questions ask about sleep.");
  EXPECT_TRUE(survey->quesTableView->isHidden());
  EXPECT_TRUE(survey->nextBtn->isHidden());
  EXPECT_FALSE(survey->continueBtn->isHidden());

  answerSteps(StepReply{});
  tapAndAwait(*survey, "Continue");
  EXPECT_EQ(stepBodies().back(), body("42", "", "", "TRUE"));
  EXPECT_FALSE(survey->quesTableView->isHidden());
  EXPECT_TRUE(survey->informativeLbl->isHidden());
}

TEST_F(SurveyScreenTest, EveryFailedStepEndsInAnAlert) {
  const struct {
    ScriptedReply reply;
    const char* title;
  } cases[] = {
      {ScriptedReply(200, "[1, 2]"),
       "Request is taking longer than expected. Please try restarting the app or check your internet connection"},
      {ScriptedReply(200, R"({"data": {"totalQuestions": 3}})"),
       "Request is taking longer than expected. Please try restarting the app or check your internet connection"},
      {ScriptedReply(200, R"({"error": {"code": 7, "message": "Survey closed"}})"), "Survey closed"},
      {ScriptedReply(200, "not json"),
       "Request is taking longer than expected. Please try restarting the app or check your internet connection"},
      {ScriptedReply(200, R"({"data": {"totalQuestions": "3", "information": ""}})"),
       "Request is taking longer than expected. Please try restarting the app or check your internet connection"},
  };
  for (const auto& c : cases) {
    backEnd.reply("POST", kStepPath, c.reply);
    auto survey = openSurvey("42", "POEM");
    EXPECT_EQ(alertTitle(), c.title) << c.reply.body;
    EXPECT_EQ(alertButtons(), (std::vector<std::string>{"OK", "Retry"}));
    EXPECT_TRUE(platform::ProgressHUD::allHUDs(*survey->view()).empty()) << c.reply.body;
    dismissAlert();
  }
}

// The back end gone when the survey opens: no question comes, so none is drawn; Retry asks for the
// first question again. A later step with no reply keeps its question: the read after it dropped
// too, its answer may have been saved, and OK only closes.
TEST_F(SurveyScreenTest, AFirstQuestionThatNeverCameLeavesNoEmptyQuestionAndRetryAsksAgain) {
  backEnd.reply("POST", kStepPath, ScriptedReply(200, "{}").droppedAfter(0));
  auto survey = openSurvey("42", "POEM");
  EXPECT_EQ(alertTitle(), "Please check network connection");
  EXPECT_EQ(alertButtons(), (std::vector<std::string>{"OK", "Retry"}));
  EXPECT_TRUE(survey->progressLbl->isHidden()) << survey->progressLbl->text().value_or("");
  EXPECT_TRUE(survey->progressView->isHidden());
  EXPECT_TRUE(survey->nextBtn->isHidden());

  answerSteps(StepReply{});
  ASSERT_TRUE(driver.tapAlertButton("Retry"));
  awaitReply(*survey);
  EXPECT_EQ(stepBodies().size(), 2u);
  EXPECT_EQ(stepBodies().back(), body("42", "", "", "NONE"));
  EXPECT_FALSE(survey->progressLbl->isHidden());
  EXPECT_EQ(survey->progressLbl->text(), "Question 1 of 3");
  EXPECT_TRUE(driver.find("a. Yes"));

  backEnd.reply("POST", kStepPath, ScriptedReply(200, "{}").droppedAfter(0));
  tapAndAwait(*survey, "a. Yes");
  tapAndAwait(*survey, "Next");
  EXPECT_EQ(alertButton(), "OK");
  dismissAlert();
  settle();
  ASSERT_EQ(stepBodies().size(), 4u) << "the step, then the read of where the survey stands";
  EXPECT_EQ(stepBodies().back()["forward"], "NONE");
  EXPECT_EQ(survey->progressLbl->text(), "Question 1 of 3");
  EXPECT_TRUE(driver.find("a. Yes"));
}

// A step names no question, so one whose reply was lost goes again only after a read of where the
// survey stands (its opening call, which carries no key). Here the read right after the lost reply
// fails too: the answer may have been saved. Next reads again: on the question the step left, the
// step goes, under its key, with the answer on screen; on another question nothing goes, that
// question is shown, a change since is told unsent, and the next step takes a new key; a read that
// fails too sends nothing, tells that the answer may have been saved, and the next Next reads again.
TEST_F(SurveyScreenTest, AStepInDoubtGoesAgainOnlyWhereAReadShowsItsQuestion) {
  enum class Read { sameQuestion, nextQuestion, failed };
  const std::string question = "Did your skin itch on average this week?";
  const struct {
    Read read;
    bool changed;
    std::string alert;
  } cases[] = {
      {Read::sameQuestion, true, "(no alert)"},
      {Read::nextQuestion, false, "(no alert)"},
      {Read::nextQuestion, true, "Your answer to '" + question + "' was saved as first given"},
      {Read::failed, false, "Your answer to '" + question + "' may have been saved"},
  };
  // The steps sent since `from`: their bodies, and the key each carried.
  const auto stepsSince = [this](std::size_t from) {
    std::vector<std::pair<nlohmann::json, std::string>> steps;
    for (const auto& request : backEnd.requests()) {
      if (request.path != std::string("/api/") + kStepPath || !request.json) continue;
      steps.emplace_back(*request.json, request.headers.value("Idempotency-Key").value_or(""));
    }
    steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(std::min(from, steps.size())));
    return steps;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.read) * 2 + c.changed);
    const std::size_t from = stepBodies().size();
    answerSteps(StepReply{});
    auto survey = openSurvey("42", "EQ-5D");
    backEnd.reply("POST", kStepPath, ScriptedReply().closedWithoutReply());
    tap("a. Yes");
    tapAndAwait(*survey, "Next");
    ASSERT_EQ(alertTitle(), "Your answer to '" + question + "' may have been saved");
    tapAlertButton("OK");
    if (c.changed) tap("b. No");

    StepReply first, second;
    second.index = 2;
    const ScriptedReply read = c.read == Read::failed        ? ScriptedReply().closedWithoutReply()
                               : c.read == Read::sameQuestion ? ScriptedReply(200, first.json())
                                                              : ScriptedReply(200, second.json());
    backEnd.replyInTurn("POST", kStepPath, {read, ScriptedReply(200, second.json())});
    tapAndAwait(*survey, "Next");
    EXPECT_EQ(alertTitle(testing_support::quietMoment), c.alert);
    if (c.read == Read::failed) {
      EXPECT_EQ(alertMessage(), inDoubtMessage);
    }
    dismissAlert();

    auto steps = stepsSince(from);
    ASSERT_GE(steps.size(), 4u);
    const std::string lost = steps[1].second;
    for (const std::size_t read : {2u, 3u}) {
      EXPECT_EQ(steps[read].first["forward"], "NONE") << "the read before anything goes again";
      EXPECT_EQ(steps[read].second, "") << "a read carries no key";
    }
    EXPECT_EQ(survey->progressLbl->text(), c.read == Read::failed ? "Question 1 of 3" : "Question 2 of 3");
    if (c.read == Read::sameQuestion) {
      ASSERT_EQ(steps.size(), 5u);
      EXPECT_EQ(steps[4].first, body("42", c.changed ? "12" : "11", c.changed ? "No" : "Yes", "TRUE"));
      EXPECT_EQ(steps[4].second, lost) << "the step under its key";
      navigation->popToRootViewController(false);
      continue;
    }
    EXPECT_EQ(steps.size(), 4u) << "nothing of the step goes after the read";
    StepReply third;
    third.index = 3;
    answerSteps(third);
    tap("a. Yes");
    tapAndAwait(*survey, "Next");
    steps = stepsSince(from);
    ASSERT_EQ(steps.size(), 5u);
    if (c.read == Read::failed) {
      EXPECT_EQ(steps[4].first["forward"], "NONE") << "the next Next reads first again";
    } else {
      EXPECT_EQ(steps[4].first["forward"], "TRUE");
      EXPECT_NE(steps[4].second, lost) << "the next question's step is a new act";
    }
    dismissAlert();
    navigation->popToRootViewController(false);
  }
}

// A step whose connection went may be held by the back end: before a word is said, a read of where
// the survey stands tells. Showing the next question, the step was stored and the screen goes on
// as its reply would have; showing the same one, the study does not have it and the answer is told
// not saved, and no lost connection is told either way.
TEST_F(SurveyScreenTest, AStepWithNoReplyIsReadBeforeAWordIsSaid) {
  for (const bool stored : {true, false}) {
    SCOPED_TRACE(stored ? "found stored" : "not there");
    answerSteps(StepReply{});
    auto survey = openSurvey("42", "POEM");
    StepReply read;
    read.index = stored ? 2 : 1;
    backEnd.replyInTurn("POST", kStepPath, {ScriptedReply().closedWithoutReply(), ScriptedReply(200, read.json())});
    tap("a. Yes");
    tapAndAwait(*survey, "Next");
    ASSERT_TRUE(testing_support::awaitRepliesHandled());
    EXPECT_EQ(stepBodies().back()["forward"], "NONE");
    EXPECT_EQ(survey->progressLbl->text(), stored ? "Question 2 of 3" : "Question 1 of 3");
    EXPECT_EQ(alertTitle(testing_support::quietMoment),
              stored ? "(no alert)" : "Your answer to 'Did your skin itch on average this week?' was not saved.");
    dismissAlert();
  }
}

// A read of where the survey stands (the unlock's) while the last question shows ends the survey
// only where it proves the last step stored: the back end shows the first question of the survey
// handed in. Still on the last question, nothing was handed in and the question stays.
TEST_F(SurveyScreenTest, AReadFromTheLastQuestionThanksOnlyWhereItShowsTheLastStepStored) {
  for (const bool stepLost : {false, true}) {
    SCOPED_TRACE(stepLost ? "the last step lost, then the read" : "the read alone");
    StepReply last;
    last.index = 3;
    last.last = true;
    answerSteps(last);
    auto survey = openSurvey("42", "POEM");
    if (stepLost) {
      // The read right after the lost reply finds the survey handed in.
      backEnd.replyInTurn("POST", kStepPath,
                          {ScriptedReply().closedWithoutReply(), ScriptedReply(200, StepReply{}.json())});
      tap("a. Yes");
      tapAndAwait(*survey, "Submit");
      ASSERT_TRUE(testing_support::awaitRepliesHandled());
    } else {
      survey->loadSurvey();
      awaitReply(*survey);
    }
    EXPECT_EQ(stepBodies().back()["forward"], "NONE");
    EXPECT_EQ(topScreen(), stepLost ? "SurveyThankyouViewController" : "SurveyViewController");
    EXPECT_EQ(alertTitle(testing_support::quietMoment), "(no alert)");
    navigation->popToRootViewController(false);
  }
}

// A step refused as too late (something recorded since depends on its first words) is told in
// the back end's words; the screen reads the question the server holds, and the participant's
// next step goes under a new key, never the refused one again.
TEST_F(SurveyScreenTest, AStepRefusedAsTooLateIsToldThenTheServersQuestionComesAndANewKey) {
  answerSteps(StepReply{});
  auto survey = openSurvey("42", "POEM");
  const std::string reason = "What this was first sent with has been changed since. Please check it and try again.";
  StepReply held;
  held.index = 2;
  held.stored = "11";
  backEnd.replyInTurn("POST", kStepPath,
                      {ScriptedReply(409, nlohmann::json{{"error", {{"code", 409}, {"message", reason}}}}.dump()),
                       ScriptedReply(200, held.json())});
  tap("b. No");
  tapAndAwait(*survey, "Next");
  ASSERT_TRUE(testing_support::awaitRepliesHandled());
  EXPECT_EQ(alertTitle(), reason);
  EXPECT_EQ(alertButton(), "Retry");
  dismissAlert();
  ASSERT_EQ(stepBodies().size(), 3u);
  EXPECT_EQ(stepBodies()[2]["forward"], "NONE") << "the state read after the refusal";
  EXPECT_EQ(survey->progressLbl->text(), "Question 2 of 3") << "the question the server holds";

  StepReply third;
  third.index = 3;
  answerSteps(third);
  tap("a. Yes");
  tapAndAwait(*survey, "Next");
  EXPECT_EQ(survey->progressLbl->text(), "Question 3 of 3");
  std::vector<std::string> keys;
  for (const auto& request : backEnd.requests()) keys.push_back(request.headers.value("Idempotency-Key").value_or(""));
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_NE(keys[3], keys[1]) << "the next step is a new act";
  EXPECT_NE(keys[2], keys[1]) << "the refused key is gone";
}

TEST_F(SurveyScreenTest, OfflineStepsAreNotPosted) {
  platform::Reachability::shared().setReachable(false);
  auto survey = pushSurvey("42", "POEM");
  EXPECT_EQ(alertTitle(), "Please check network connection.");
  EXPECT_EQ(alertButton(), "Retry");
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*survey->view()).empty());
  EXPECT_TRUE(stepBodies().empty());
}

TEST_F(SurveyScreenTest, AStepWithoutTotalShowsNoProgress) {
  StepReply noTotal;
  noTotal.total = 0;
  answerSteps(noTotal);
  auto survey = openSurvey("42", "POEM");
  EXPECT_EQ(survey->progressLbl->text(), "Question 1 of 0");
  EXPECT_FLOAT_EQ(survey->progressView->progress(), 0.0f);
}

TEST_F(SurveyScreenTest, AStoredAnswerIsShownAndPostedAgain) {
  auto survey = openTextQuestion("POEM", "Dry patches");
  auto field = driver.find<platform::UITextField>("#blankTextField");
  ASSERT_TRUE(field);
  EXPECT_EQ((*field)->text(), "Dry patches");
  tapAndAwait(*survey, "Next");
  EXPECT_EQ(stepBodies().back(), body("42", "Dry patches", "Dry patches", "TRUE"));
}

// An answer on record that the participant emptied goes as an empty answer, as any back end reads
// one, and the phone tells our server beside the body that it was emptied.
TEST_F(SurveyScreenTest, AnEmptiedAnswerIsPostedEmptyAndToldSoInAHeader) {
  StepReply boxes;
  boxes.type = "CHECKBOX";
  boxes.choices = {{4, "Hands"}, {5, "Knees"}};
  boxes.stored = "4";
  answerSteps(boxes);
  auto survey = openSurvey("42", "POEM");
  tap("a. Hands");
  tapAndAwait(*survey, "Next");
  const auto requests = backEnd.requests();
  ASSERT_TRUE(requests.back().json);
  EXPECT_EQ(*requests.back().json, body("42", "", "", "TRUE"));
  EXPECT_EQ(requests.back().headers.value(answerClearedHeader), "true");
  EXPECT_EQ(requests.front().headers.value(answerClearedHeader), std::nullopt) << "the opening";
}

TEST_F(SurveyScreenTest, TypedTextIsPostedWithoutLeavingTheField) {
  auto survey = openTextQuestion("POEM");
  ASSERT_TRUE(driver.type("#blankTextField", "Flaky elbows"));
  tapAndAwait(*survey, "Next");
  EXPECT_EQ(stepBodies().back(), body("42", "Flaky elbows", "Flaky elbows", "TRUE"));
  // Neither the body sent nor the reply reaches the log.
  EXPECT_FALSE(loggedLineContaining("Flaky elbows"));
  EXPECT_FALSE(loggedLineContaining("Did your skin itch"));
}

TEST_F(SurveyScreenTest, APrepiNumberOutOfRangeIsRefusedAndNotPosted) {
  auto survey = openTextQuestion("PREPI");
  auto field = driver.find<platform::UITextField>("#blankTextField");
  ASSERT_TRUE(field);
  EXPECT_EQ((*field)->placeholder(), "Please enter value (0 - 100)");
  EXPECT_EQ((*field)->keyboardType(), platform::UIKeyboardType::asciiCapableNumberPad);
  const auto sent = stepBodies().size();
  ASSERT_TRUE(driver.type("#blankTextField", "-5"));
  tap("Next");
  EXPECT_EQ(alertTitle(), "Please enter a number from 0 to 100.");
  EXPECT_EQ(stepBodies().size(), sent);
  dismissAlert();
  // Each further Next says again why it is refused, once.
  for (int again = 0; again < 2; ++again) {
    tap("Next");
    EXPECT_EQ(alertTitle(), "Please enter a number from 0 to 100.") << again;
    dismissAlert();
    EXPECT_FALSE(driver.alert()) << "one alert per tap";
  }
  EXPECT_EQ(stepBodies().size(), sent);

  (*field)->setText("");
  ASSERT_TRUE(driver.type("#blankTextField", "64"));
  tapAndAwait(*survey, "Next");
  EXPECT_EQ(stepBodies().back(), body("42", "64", "64", "TRUE"));
}

TEST_F(SurveyScreenTest, BackLeavesWithoutPosting) {
  answerSteps(StepReply{});
  auto survey = openSurvey("42", "POEM");
  isFromSideMenu = true;
  const auto sent = stepBodies().size();
  tap("Back");
  EXPECT_EQ(topScreen(), "Root");
  EXPECT_FALSE(isFromSideMenu);
  EXPECT_EQ(stepBodies().size(), sent);
}

TEST_F(SurveyScreenTest, ARecordedScaleOrSliderAnswerIsWhereTheControlStands) {
  StepReply scale;
  scale.type = "SCALE";
  scale.choices = {{41, ""}};
  scale.stored = "73";
  answerSteps(scale);
  auto survey = openSurvey("42", "NRS itch");
  auto cell = std::dynamic_pointer_cast<ScaleTableViewCell>(survey->quesTableView->cellForRow({0, 1}));
  ASSERT_TRUE(cell);
  cell->scaleSelectionView->layoutIfNeeded();
  EXPECT_EQ(cell->scaleSelectionView->scrollViews().front()->currentValue, 73.0f);
  survey->quesTableView->reloadData();
  settle();

  StepReply slider;
  slider.type = "SLIDER";
  slider.choices = {{42, ""}};
  slider.stored = "6";
  slider.index = 2;
  answerSteps(slider);
  tapAndAwait(*survey, "Next");
  EXPECT_EQ(stepBodies().back(), body("42", "73", "73", "TRUE"));
  auto step = std::dynamic_pointer_cast<StepSliderTableViewCell>(survey->quesTableView->cellForRow({0, 1}));
  ASSERT_TRUE(step);
  EXPECT_EQ(step->stepSliderView->index(), 6u);
  EXPECT_EQ(step->endLbl->text(), "10") << "the scale's end until the thumb is moved";
  survey->quesTableView->reloadData();
  tapAndAwait(*survey, "Next");
  EXPECT_EQ(stepBodies().back()["answer"], "6");
}

// A tap on the slider's card is no answer of its own: what goes out is the step the thumb shows,
// never the choice's id.
TEST_F(SurveyScreenTest, ATapOnTheSliderCardKeepsTheStepTheThumbShows) {
  StepReply slider;
  slider.type = "SLIDER";
  slider.choices = {{20401, "0-10"}};
  slider.index = 2;
  answerSteps(slider);
  auto survey = openSurvey("42", "NRS itch");
  auto cell = std::dynamic_pointer_cast<StepSliderTableViewCell>(survey->quesTableView->cellForRow({0, 1}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->endLbl->text(), "10") << "a fresh slider shows the scale's end";
  cell->stepSliderView->simulateSelect(7);
  survey->quesTableView->simulateTapRow({0, 1});
  settle();
  cell = std::dynamic_pointer_cast<StepSliderTableViewCell>(survey->quesTableView->cellForRow({0, 1}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->stepSliderView->index(), 7u);
  EXPECT_EQ(cell->endLbl->text(), "7");
  tapAndAwait(*survey, "Next");
  EXPECT_EQ(stepBodies().back()["answer"], "7");
  EXPECT_EQ(stepBodies().back()["answerDescription"], "7");
}

}  // namespace
}  // namespace app
