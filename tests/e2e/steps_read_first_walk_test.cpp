// A step names no question: the back end takes a step forward as the answer to the question it
// stands on. So after a step's reply is lost, the phone reads where the questionnaire stands before
// a word is said or anything of that step goes again. Each row loses the reply to one step: the
// read finds the answer stored once, on its own question, and the next question is asked with
// nothing of it, in every questionnaire that steps with the back end, on our server and on a back
// end that knows no repeat keys.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

// How many steps forward carrying the answer described as `answer` reached the back end at `path`.
std::size_t stepsForwardWith(const LostReplyRoadsTest& test, const std::string& path, const std::string& answer) {
  std::size_t steps = 0;
  for (const auto& arrival : test.failingGateway().arrivals()) {
    if (arrival.path != "/api/" + path) continue;
    const auto body = nlohmann::json::parse(arrival.body, nullptr, false);
    if (body.is_object() && body.value("forward", "") == "TRUE" && body.value("answerDescription", "") == answer) {
      ++steps;
    }
  }
  return steps;
}

// What a row's walk leaves: the answer described as `answer` stored at `position` of
// `questionnaire`, sent forward once to `path`, and the question after it shown (`counter`, at the
// row's `snapshot`), unanswered where the walk ends there.
struct AnsweredOnce {
  std::string questionnaire;
  std::int64_t position;
  std::string answer;
  std::string path;
  std::string counter;
  std::string snapshot = "end";
  bool endsThere = true;
};

void answeredOnceThenAsked(const LostReplyRoadsTest& test, const AnsweredOnce& step) {
  EXPECT_THAT(test.shownAt(step.snapshot), HasSubstr(step.counter));
  const auto stored = test.answers(step.questionnaire);
  ASSERT_TRUE(stored.contains(step.position));
  EXPECT_EQ(stored.at(step.position).description, step.answer);
  EXPECT_EQ(stepsForwardWith(test, step.path, step.answer), 1u) << "the answer sent once";
  EXPECT_THAT(test.output, Not(ContainsRegex("Alert \"[^\"]*network connection"))) << "no lost connection told";
  if (step.endsThere) {
    EXPECT_FALSE(stored.contains(step.position + 1)) << "the next is not answered yet";
  }
}

const std::vector<std::string> poemToW7 = {
    "tap POEM",     "wait-for Demo item W1", "tap a. Better",   "tap #nextBtn", "wait-for Demo item W2", "tap Yes",
    "tap #nextBtn", "wait-for Demo item W3", "tap a. Dry skin", "tap #nextBtn", "wait-for Demo item W4",
    "tap #nextBtn", "wait-for Demo item W5", "tap #nextBtn",    "wait-for Demo item W6", "tap Rest",
    "tap #nextBtn", "wait-for Demo item W7"};

const std::vector<std::string> medicineM2ToSubmit =
    joined({medicationM2ToM4, {"tap Every day", "tap Submit", "wait-for Medication added successfully.",
                               "snapshot-end", "alert OK"}});

std::vector<Road> stepRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // W7 answered "4", its reply lost: the read finds W7 holding "4", and W8 is asked with an
      // empty field, no word of a lost connection said.
      {"WeeklySurveyStepLostThenRead", Start::enrolled, {Fault::replyLost, "POST", "qir/survey/answer-save", 8},
       joined({poemToW7, {"type #blankTextField 4", "tap #nextBtn", "wait-for Demo item W8", "wait-for-gone Loading",
                          "snapshot-end"}}),
       {},
       [](T test) {
         answeredOnceThenAsked(test, {"survey", 6, "4", "qir/survey/answer-save", "Question 8 of 8"});
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("\"4\""))) << "W8 shows nothing of W7's answer";
       }},
      // W7's reply lost and the read after it dropped too: nothing is sent, the answer is told as
      // one that may have been saved, and Next reads first again.
      Road{.name = "WeeklySurveyStepAndItsReadLostThenNext",
           .start = Start::enrolled,
           .failed = {Fault::replyLost, "POST", "qir/survey/answer-save", 8},
           .steps = joined({poemToW7,
                            {"type #blankTextField 4", "tap #nextBtn", "wait-for may have been saved 30",
                             "snapshot-unread", "alert OK", "tap #nextBtn", "wait-for Demo item W8",
                             "wait-for-gone Loading", "snapshot-end"}}),
           .restart = {},
           .check =
               [](T test) {
                 answeredOnceThenAsked(test, {"survey", 6, "4", "qir/survey/answer-save", "Question 8 of 8"});
                 const std::string unread = test.shownAt("unread");
                 EXPECT_THAT(unread, HasSubstr("Your answer to 'Demo item W7: How many days this week did you use a "
                                               "moisturiser?' may have been saved"));
                 EXPECT_THAT(unread, HasSubstr("Question 7 of 8")) << "W7 stays on screen";
               },
           .alsoFailed = {{Fault::dropped, "POST", "qir/survey/answer-save", 9}}},
      // The flare's itch survey: I1 at 6, its reply lost: the read finds I1 holding "6", and I2 is
      // asked with nothing chosen.
      {"FlareItchStepLostThenRead", Start::enrolled, {Fault::replyLost, "POST", "flareTask/save-flare-survey-ans", 2},
       {"tap #flareTasks", "wait-for Itch Survey", "tap Itch Survey", "wait-for Demo item I1",
        "slide \"Tap a number from 0 to 10\" 6", "tap #nextBtn", "wait-for Demo item I2", "wait-for-gone Loading",
        "snapshot-end"},
       {},
       [](T test) {
         answeredOnceThenAsked(test, {"survey", 0, "6", "flareTask/save-flare-survey-ans", "Question 2 of 5"});
       }},
      // M1 "Yes", its reply lost: the read finds it stored, the medicine question is asked, and the
      // medicine added is the one named there, never one named "Yes".
      {"MedicationStepLostThenRead", Start::enrolled, {Fault::replyLost, "POST", "qir/medication/save", 2},
       joined({{"tap Medication usage", "wait-for Demo item M1", "tap Yes", "tap Next", "wait-for Demo item M2",
                "wait-for-gone Loading", "snapshot-asked"},
               medicineM2ToSubmit}),
       {},
       [](T test) {
         answeredOnceThenAsked(test,
                               {"medication", 0, "Yes", "qir/medication/save", "Question 2 of 4", "asked", false});
         EXPECT_THAT(test.shownAt("asked"), Not(HasSubstr("UITextField \"Yes\""))) << "M2 shows nothing of M1's";
         EXPECT_EQ(test.answers("medication").at(1).description, "Demo mild steroid cream");
         const auto medicines = test.records("medicine");
         ASSERT_EQ(medicines.size(), 1u);
         EXPECT_EQ(medicines[0].value("medicineName", ""), "Demo mild steroid cream") << "no medicine named Yes";
       }},
  };
}

std::vector<Road> newcomerStepRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // S2 "1 to 5 years", its reply lost: the screening reads where it stands before a word is
      // said, finds S2 holding it, and asks S3 with nothing ticked; no lost connection is told.
      {"ScreeningStepLostThenNext", Start::newcomer, {Fault::replyLost, "POST", "answers/save", 3},
       joined({toStudyList(), toScreening,
               {"tap Yes", "tap Next", "wait-for Demo item S2", "tap 1 to 5 years", "tap Next",
                "wait-for Demo item S3 30", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         answeredOnceThenAsked(test, {"screening", 1, "1 to 5 years", "answers/save", "Question 3 of 5"});
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM answers WHERE questionnaire = 'screening'"), 2);
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(StepsReadFirst, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(stepRoads())),
                         roadName);
INSTANTIATE_TEST_SUITE_P(NewcomerStepsReadFirst, LostReplyRoadsTest,
                         testing::ValuesIn(onBothBackEnds(newcomerStepRoads())), roadName);

}  // namespace
}  // namespace e2e
