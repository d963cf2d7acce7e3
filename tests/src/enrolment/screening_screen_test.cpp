// The screening questionnaire driven as a participant would: the first appearance, answering,
// going back to a stored answer, the outcome after the last answer, and every way a reply fails.
#include <gmock/gmock.h>

#include <functional>

#include "platform/ui/packages/progress_hud.h"
#include "src/base/palette.h"
#include "src/base/session_store.h"
#include "platform/foundation/user_defaults.h"
#include "src/components/scale_table_view_cell.h"
#include "src/components/step_slider_table_view_cell.h"
#include "src/enrolment/screening_ques_view_controller.h"
#include "src/enrolment/thankyou_screen_view_controller.h"
#include "src/network/reply_texts.h"
#include "src/components/dichotomous_table_view_cell.h"
#include "src/components/open_end_table_view_cell.h"
#include "tests/src/enrolment/enrolment_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

constexpr const char* answersPath = "answers/save";

std::string question(int index, const char* type, const char* choices, const char* extra = "") {
  return std::string(R"({"data":{"screeningQuestions":{"id":)") + std::to_string(40 + index) +
         R"(,"description":"Question )" + std::to_string(index) + R"(","questionType":")" + type +
         R"(","indexValue":)" + std::to_string(index) + R"(},"choices":)" + choices + R"(,"totalQuestions":3)" + extra +
         "}}";
}
constexpr const char* yesNo = R"([{"id":1,"choice":"Yes"},{"id":2,"choice":"No"}])";

class ScreeningTest : public EnrolmentScreenTest {
 protected:
  std::shared_ptr<ScreeningQuesViewController> openScreening(const std::string& firstReply) {
    backEnd.reply("POST", answersPath, ScriptedReply(200, firstReply));
    auto screen = pushScreen<ScreeningQuesViewController>("ScreeningQuesViewController");
    awaitRequests(1);
    // The first question shows without an indicator: wait for its rows.
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return screen->quesTableView->numberOfRows(0) > 1; }));
    settle();
    return screen;
  }
  // Scripts the next reply, taps the button and waits for its reply to be handled.
  void press(ScreeningQuesViewController& screen, platform::UIButton& button, const std::string& reply,
             int status = 200) {
    backEnd.reply("POST", answersPath, ScriptedReply(status, reply));
    const auto before = backEnd.requests().size();
    button.simulateTap();
    awaitRequests(before + 1);
    awaitReply(screen);
  }
  nlohmann::json lastBody() const { return backEnd.requests().back().json.value_or(nlohmann::json()); }
  void tapRow(ScreeningQuesViewController& screen, int row) {
    screen.quesTableView->simulateTapRow({0, row});
    settle();
  }
  int outcomesOnStack() const {
    int count = 0;
    for (const auto& screen : navigation->viewControllers()) {
      count += std::dynamic_pointer_cast<ThankyouScreenViewController>(screen) != nullptr;
    }
    return count;
  }
};

TEST_F(ScreeningTest, TheFirstAppearanceAsksForTheQuestionOnScreenAndAnAnswerMovesOn) {
  backEnd.reply(
      "POST", answersPath,
      ScriptedReply(200, question(1, "DICHOTOMOUS", yesNo, R"(,"information":"Answer for today")")).delayedBy(0.3));
  auto screen = pushScreen<ScreeningQuesViewController>("ScreeningQuesViewController");
  EXPECT_EQ(screen->progressLbl->text(), "Question 1 of 0");
  EXPECT_FLOAT_EQ(screen->progressView->progress(), 0.1f);
  EXPECT_TRUE(screen->previousBtn->isHidden());
  EXPECT_FALSE(screen->nextBtn->isEnabled());
  // Where the study stands is read first (unscripted here, so the step is asked for).
  awaitRequests(2);
  EXPECT_EQ(lastBody(),
            (nlohmann::json{{"studyId", "1"}, {"answer", ""}, {"answerDescription", ""}, {"forward", "NONE"}}));
  EXPECT_FALSE(backEnd.requests().back().headers.value("Idempotency-Key")) << "asking for the question is a read";
  EXPECT_EQ(alertTitle(), "Answer for today");
  dismissAlert();
  EXPECT_EQ(screen->progressLbl->text(), "Question 1 of 3");
  ASSERT_EQ(screen->quesTableView->numberOfRows(0), 3);
  EXPECT_FALSE(screen->nextBtn->isEnabled());

  tapRow(*screen, 2);
  EXPECT_TRUE(screen->nextBtn->isEnabled());
  auto picked = std::dynamic_pointer_cast<DichotomousTableViewCell>(screen->quesTableView->cellForRow({0, 2}));
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->ansView->backgroundColor(), appCyan());
  press(*screen, *screen->nextBtn, question(2, "OPEN_ENDED", R"([{"id":5,"choice":""}])"));
  EXPECT_EQ(lastBody(),
            (nlohmann::json{{"studyId", "1"}, {"answer", "2"}, {"answerDescription", "No"}, {"forward", "TRUE"}}));
  EXPECT_TRUE(backEnd.requests().back().headers.value("Idempotency-Key")) << "an answer is keyed";
  EXPECT_FALSE(screen->previousBtn->isHidden());
  EXPECT_FALSE(screen->nextBtn->isEnabled()) << "the new question starts unanswered";
  EXPECT_NEAR(screen->progressView->progress(), 2.0 / 3, 1e-6);

  // Free text counts once its editing ends.
  ASSERT_TRUE(driver.type("#blankTextField", "Since May"));
  screen->view()->endEditing(true);
  settle();
  EXPECT_TRUE(screen->nextBtn->isEnabled());
  press(*screen, *screen->previousBtn, question(1, "DICHOTOMOUS", yesNo));
  EXPECT_EQ(lastBody()["answer"], "Since May");
  EXPECT_EQ(lastBody()["forward"], "FALSE");
  EXPECT_FALSE(loggedLineContaining("Since May")) << "answers stay out of the log";
}

TEST_F(ScreeningTest, ARevisitedQuestionPostsItsStoredAnswerAgainWhenTheParticipantMovesOnUnchanged) {
  auto screen = openScreening(question(
      2, "MULTIPLE_CHOICE", R"([{"id":7,"choice":"Mild"},{"id":8,"choice":"Severe"},{"id":9,"choice":"Other"}])",
      R"(,"screeningAnswers":{"answerChoice":"9","answerDescription":"On the elbows"})"));
  EXPECT_EQ(screen->quesTableView->numberOfRows(0), 5) << "the free-text row shows the stored words";
  EXPECT_TRUE(screen->nextBtn->isEnabled());
  press(*screen, *screen->nextBtn,
        question(3, "CHECKBOX", R"([{"id":3,"choice":"Hands"},{"id":4,"choice":"Feet"}])",
                 R"(,"screeningAnswers":{"answerChoice":"3,4"})"));
  EXPECT_EQ(lastBody()["answer"], "9");
  EXPECT_EQ(lastBody()["answerDescription"], "On the elbows");
  EXPECT_TRUE(screen->nextBtn->isEnabled()) << "stored ticks answer the check-box question";
  press(*screen, *screen->nextBtn, question(3, "CHECKBOX", "[]"));
  EXPECT_EQ(lastBody()["answer"], "3,4");
  EXPECT_EQ(lastBody()["answerDescription"], "Hands,Feet");
}

TEST_F(ScreeningTest, TheOutcomeComesOnceAfterTheFinalReplyAndIsBuiltFromIt) {
  struct Case {
    std::string finalReply;
    int status;
    int outcomes;
    const char* shows;
    bool offersStudyList;
  };
  const Case cases[] = {
      {R"({"data":{"message":"You are not eligible.","isDisqualified":true}})", 200, 1, "You are not eligible.", true},
      {R"({"data":{"isLastQuestion":true}})", 200, 1, "We will review your answers", false},
      {R"({"error":{"code":500,"message":"Answers could not be saved"}})", 500, 0, nullptr, false},
  };
  for (const Case& c : cases) {
    auto screen = openScreening(question(3, "DICHOTOMOUS", yesNo, R"(,"isLastQuestion":true)"));
    ASSERT_EQ(screen->nextBtn->currentTitle(), "Submit");
    tapRow(*screen, 1);
    backEnd.reply("POST", answersPath, ScriptedReply(c.status, c.finalReply).delayedBy(0.3));
    screen->nextBtn->simulateTap();
    settle();
    EXPECT_EQ(topScreen(), "ScreeningQuesViewController") << "nothing is shown before the reply";
    awaitRequests(2);
    awaitReply(*screen);
    EXPECT_EQ(outcomesOnStack(), c.outcomes) << c.finalReply;
    if (c.outcomes) {
      auto outcome = std::dynamic_pointer_cast<ThankyouScreenViewController>(navigation->topViewController());
      ASSERT_TRUE(outcome);
      EXPECT_THAT(outcome->thankuLbl->text().value_or(""), testing::HasSubstr(c.shows));
      EXPECT_EQ(!outcome->noBtn->isHidden() && outcome->noBtn->currentTitle() == "Study List", c.offersStudyList);
    } else {
      EXPECT_EQ(alertTitle(), "Answers could not be saved");
      dismissAlert();
      EXPECT_EQ(topScreen(), "ScreeningQuesViewController");
    }
  }
}

// Slider and scale questions are answered on the surveys' controls: a row to answer on, Next
// open at once, and the number the control stands on posted.
TEST_F(ScreeningTest, SliderAndScaleQuestionsAreAnsweredOnTheirControls) {
  auto screen = openScreening(question(1, "SLIDER", R"([{"id":5,"choice":"0-10"}])"));
  auto slider = std::dynamic_pointer_cast<StepSliderTableViewCell>(screen->quesTableView->cellForRow({0, 1}));
  ASSERT_TRUE(slider);
  EXPECT_TRUE(screen->nextBtn->isEnabled());
  slider->stepSliderView->simulateSelect(4);
  settle();
  press(*screen, *screen->nextBtn, question(2, "SCALE", R"([{"id":6,"choice":"0-100"}])"));
  EXPECT_EQ(lastBody()["answer"], "4");
  EXPECT_EQ(lastBody()["answerDescription"], "4");
  ASSERT_TRUE(std::dynamic_pointer_cast<ScaleTableViewCell>(screen->quesTableView->cellForRow({0, 1})));
  EXPECT_TRUE(screen->nextBtn->isEnabled());
  press(*screen, *screen->nextBtn, question(3, "DICHOTOMOUS", yesNo));
  EXPECT_EQ(lastBody()["answer"], "0") << "the ruler before it moves";
}

TEST_F(ScreeningTest, AMessageInTheMiddlePushesTheOutcomeOnce) {
  auto screen = openScreening(question(1, "DICHOTOMOUS", yesNo));
  tapRow(*screen, 1);
  press(*screen, *screen->nextBtn,
        question(2, "DICHOTOMOUS", yesNo, R"(,"message":"Thank you, that is all we need.","isDisqualified":false)"));
  awaitTopScreen("ThankyouScreenViewController");
  EXPECT_EQ(outcomesOnStack(), 1);
}

TEST_F(ScreeningTest, FailuresEndWithTheIndicatorHiddenAndAnAlert) {
  auto screen = openScreening(question(1, "DICHOTOMOUS", yesNo));
  tapRow(*screen, 1);

  press(*screen, *screen->nextBtn, R"({"data":{"totalQuestions":3}})");
  EXPECT_EQ(alertTitle(), reply_texts::unexpectedReply) << "a reply without a question";
  dismissAlert();
  EXPECT_EQ(screen->quesTableView->numberOfRows(0), 3) << "the question stays";

  press(*screen, *screen->nextBtn, R"({"error":{"code":422,"message":"Please answer the question"}})", 422);
  EXPECT_EQ(alertTitle(), "Please answer the question");
  dismissAlert();
  press(*screen, *screen->nextBtn, question(2, "DICHOTOMOUS", yesNo));
  EXPECT_EQ(lastBody()["answer"], "1") << "the composed answer went out again";

  platform::UserDefaults::standard().removeObject(SessionKey::studySelected);
  const auto sent = backEnd.requests().size();
  tapRow(*screen, 2);
  screen->nextBtn->simulateTap();
  EXPECT_EQ(alertTitle(), reply_texts::noStudySelected);
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());
  EXPECT_EQ(backEnd.requests().size(), sent);
}

TEST_F(ScreeningTest, AnExpiredSessionLeadsToSignInAndNoTotalShowsNoProgress) {
  platform::UserDefaults::standard().set(true, SessionKey::loggedIn);
  SessionStore::setAccessToken("token-1");
  auto screen = openScreening(R"({"data":{"screeningQuestions":{"questionType":"DICHOTOMOUS"},"choices":[{"id":1}]}})");
  EXPECT_FLOAT_EQ(screen->progressView->progress(), 0.0f);
  EXPECT_EQ(screen->progressLbl->text(), "Question 0 of 0");
  tapRow(*screen, 1);
  backEnd.reply("POST", answersPath, ScriptedReply(401, R"({"error":{"code":401,"message":"Session expired"}})"));
  screen->nextBtn->simulateTap();
  // Sign-in replaces the whole signed-in stack as the window's root.
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] {
    auto root = std::dynamic_pointer_cast<platform::UINavigationController>(window->rootViewController());
    auto top = root ? std::dynamic_pointer_cast<SceneDouble>(root->topViewController()) : nullptr;
    return top && top->name == "LoginViewController";
  }));
  EXPECT_EQ(alertTitle(), "Session expired") << "the back end's words, over the sign-in screen";
}

// The study list's record of study "1" with the status given and no screening photograph.
std::string studyListWith(const char* status) {
  return std::string(R"({"data":[{"userImageCount":0,"study":{"default":true,"description":"D","title":"Eczema",)") +
         R"("enabled":true,"studyStatus":")" + status + R"("}}]})";
}

// Opened again after its last answer's reply was lost, the screening reads where the study stands
// first: a decided one leads where the study list would, and no step is sent.
TEST_F(ScreeningTest, OpenedAgainItReadsTheStandingFirstAndADecidedScreeningShowsItsOutcome) {
  struct Case {
    const char* status;
    const char* shows;
    bool asksForAQuestion;
  };
  const Case cases[] = {
      {"2", "ThankyouScreenViewController", false},
      {"3", "WaitingViewController", false},
      {"9", "TabBarController", false},
      {"1", "ScreeningQuesViewController", true},
  };
  backEnd.reply("POST", answersPath, ScriptedReply(200, question(1, "DICHOTOMOUS", yesNo)));
  backEnd.reply("GET", "patient/getPatientStudyStatus", ScriptedReply(200, R"({"data":{"status":"PENDING"}})"));
  for (const Case& c : cases) {
    backEnd.reply("GET", "study/fetchStudies", ScriptedReply(200, studyListWith(c.status)));
    const auto before = backEnd.requests().size();
    auto screen = pushScreen<ScreeningQuesViewController>("ScreeningQuesViewController");
    awaitTopScreen(c.shows);
    // The screening's own calls, in order (the screen it leads to asks for its own things too).
    const auto screeningCalls = [&] {
      std::vector<std::string> paths;
      for (std::size_t i = before; i < backEnd.requests().size(); ++i) {
        const std::string path = backEnd.requests()[i].path;
        if (path == "/api/study/fetchStudies" || path == std::string("/api/") + answersPath) paths.push_back(path);
      }
      return paths;
    };
    const std::size_t expected = c.asksForAQuestion ? 2 : 1;
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return screeningCalls().size() >= expected; })) << c.status;
    settle();
    const auto calls = screeningCalls();
    ASSERT_EQ(calls.size(), expected) << c.status;
    EXPECT_EQ(calls.front(), "/api/study/fetchStudies") << "the standing is read first";
    navigation->popToRootViewController(false);
    settle();
  }
}

// A step the server no longer takes (409) is told in its words; the screen then reads where the
// study stands, and the step after it is a new one, under a key of its own.
TEST_F(ScreeningTest, AConflictIsToldThenTheStandingIsReadAndTheNextStepTakesANewKey) {
  backEnd.reply("GET", "study/fetchStudies", ScriptedReply(200, studyListWith("1")));
  auto screen = openScreening(question(1, "DICHOTOMOUS", yesNo));
  tapRow(*screen, 1);
  const std::string reason = "Your screening answers are handed in already, so they cannot be changed here.";
  press(*screen, *screen->nextBtn, R"({"error":{"code":409,"message":")" + reason + R"("}})", 409);
  const auto refusedKey = backEnd.requests().back().headers.value("Idempotency-Key");
  ASSERT_TRUE(refusedKey);
  EXPECT_EQ(alertTitle(), reason);
  const auto before = backEnd.requests().size();
  dismissAlert();
  awaitRequests(before + 2);
  EXPECT_EQ(backEnd.requests().at(before).path, "/api/study/fetchStudies");
  EXPECT_EQ(backEnd.requests().at(before + 1).json.value_or(nlohmann::json())["forward"], "NONE");
  EXPECT_NE(backEnd.requests().at(before + 1).headers.value("Idempotency-Key"), refusedKey);

  backEnd.reply("GET", "study/fetchStudies", ScriptedReply(200, studyListWith("2")));
  press(*screen, *screen->nextBtn, R"({"error":{"code":409,"message":")" + reason + R"("}})", 409);
  dismissAlert();
  awaitTopScreen("ThankyouScreenViewController");
}

// A step whose reply was lost is read for at once; where that read gets no reply either, it is told
// it may have been saved. The read the screen makes as it shows again (uncovered by the lock)
// settles it: the next question, or the screening handed in, takes the alert back; the same
// question leaves it standing.
TEST_F(ScreeningTest, AStepToldLostIsTakenBackByAReadShowingItStored) {
  constexpr const char* threeChoices = R"([{"id":1,"choice":"Yes"},{"id":2,"choice":"No"},{"id":3,"choice":"Not sure"}])";
  struct Case {
    const char* read;
    const char* status;
    std::string question;
    std::function<bool(ScreeningQuesViewController&)> readShown;
    bool alertStands;
  };
  std::size_t readsSentFrom = 0;
  const Case cases[] = {
      {"the next question", "1", question(2, "DICHOTOMOUS", yesNo),
       [](ScreeningQuesViewController& screen) { return screen.progressLbl->text() == "Question 2 of 3"; },
       false},
      {"the screening handed in", "2", "",
       [this](ScreeningQuesViewController&) { return topScreen() == "ThankyouScreenViewController"; },
       false},
      // Last, as it leaves its step in doubt for the next screen to take over. The participant's
      // unsent tick stays on the question as it was shown, whatever the read brings.
      {"the same question", "1", question(1, "DICHOTOMOUS", threeChoices),
       [this, &readsSentFrom](ScreeningQuesViewController&) {
         return backEnd.requests().size() >= readsSentFrom + 2;
       },
       true},
  };
  for (const Case& c : cases) {
    backEnd.reply("GET", "study/fetchStudies", ScriptedReply(200, studyListWith("1")));
    auto screen = openScreening(question(1, "DICHOTOMOUS", yesNo));
    tapRow(*screen, 1);
    backEnd.reply("POST", answersPath, ScriptedReply().closedWithoutReply());
    screen->nextBtn->simulateTap();
    const std::string told = alertTitle();
    ASSERT_THAT(told, testing::HasSubstr("may have been saved")) << c.read;
    EXPECT_EQ(alertButton(), "OK") << c.read;
    backEnd.reply("GET", "study/fetchStudies", ScriptedReply(200, studyListWith(c.status)));
    backEnd.reply("POST", answersPath, ScriptedReply(200, c.question));
    // Uncovered by the lock, the screen reads where it stands.
    readsSentFrom = backEnd.requests().size();
    screen->viewWillAppear(false);
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return c.readShown(*screen); })) << c.read;
    if (c.alertStands) {
      EXPECT_EQ(alertTitle(testing_support::quietMoment), told) << c.read;
    } else {
      // Taken back as it is dismissed, which ends after the read's screen is up on a busy machine.
      EXPECT_TRUE(testing_support::waitOnMainLoop([this] { return driver.currentAlert() == nullptr; })) << c.read;
    }
    if (c.alertStands) {
      EXPECT_EQ(screen->quesTableView->numberOfRows(0), 3) << c.read;
      EXPECT_TRUE(screen->viewModel->question.rowLook(1).chosen) << c.read;
    }
    dismissAlert();
    navigation->popToRootViewController(false);
    settle();
  }
}

}  // namespace
}  // namespace app
