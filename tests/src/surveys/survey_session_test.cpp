// A participant walks a survey of every question type through the script host, with the test back
// end answering each step, to the thank-you screen and on to the next survey. Each screen is kept
// as a snapshot.

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "platform/ui/hosts/application_main.h"
#include "tests/src/surveys/survey_screen_test.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using testing::HasSubstr;
using testing_support::ScriptedReply;

StepReply step(std::int64_t index, const std::string& type, const std::string& question,
               std::vector<StepChoice> choices) {
  StepReply reply;
  reply.index = index;
  reply.total = 7;
  reply.type = type;
  reply.question = question;
  reply.choices = std::move(choices);
  reply.last = index == 7;
  return reply;
}

// The back end's answer to each step request in turn: the seven questions, the reply to the
// submit, then the first question of the next survey.
std::vector<StepReply> surveyWalk() {
  std::vector<StepReply> replies = {
      step(1, "RADIO", "How often did your skin itch on average this week?",
           {{1, "Never"}, {2, "Sometimes"}, {3, "Often"}}),
      step(2, "CHECKBOX", "Which areas were affected?", {{4, "Hands"}, {5, "Elbows"}, {6, "Knees"}}),
      step(3, "DICHOTOMOUS", "Did eczema keep you awake?", {{7, "Yes"}, {8, "No"}}),
      step(4, "Fill in the blank(OPEN_ENDED)", "Describe your skin today.", {{9, ""}}),
      step(5, "OPEN_ENDED", "How much of your skin was clear, in percent?", {{10, ""}}),
      step(6, "SLIDER", "Rate your worst itch of the week.", {{11, ""}}),
      step(7, "SCALE", "How severe was your eczema on average?", {{12, ""}}),
  };
  StepReply submitted = replies.back();
  submitted.message = "Thank you, your answers were saved.";
  replies.push_back(submitted);
  replies.push_back(step(1, "DICHOTOMOUS", "Did your skin itch on average today?", {{13, "Yes"}, {14, "No"}}));
  return replies;
}

class SurveySessionTest : public SurveyScreenTest {
 protected:
  // Request n is answered with reply n; the last answers every later one.
  void answerInTurn(const std::vector<StepReply>& replies) {
    std::vector<ScriptedReply> scripted;
    for (const auto& reply : replies) scripted.emplace_back(200, reply.json());
    backEnd.replyInTurn("POST", kStepPath, std::move(scripted));
  }
  std::string snapshot(int number, const std::string& name) {
    return "snapshot " + testing_support::snapshotPath(dataFolder(), "surveys-" + std::to_string(number) + "-" + name)
                             .string() +
           "\n";
  }
};

TEST_F(SurveySessionTest, AParticipantAnswersEveryQuestionTypeAndMovesOnToTheNextSurvey) {
  answerInTurn(surveyWalk());
  backEnd.reply("GET", "qir/patient/task-list",
                ScriptedReply(200, R"({"data": {"list": [
                    {"taskId": 21, "taskName": "PREPI", "taskStatus": "Yet to Start", "taskType": "survey"},
                    {"taskId": 22, "taskName": "Itch Survey", "taskStatus": "current", "taskType": "survey"}]}})"));
  platform::UIStoryboard::setInitialScene("Main", "SurveySession");
  platform::UIStoryboard::registerScene("Main", "SurveySession", [] {
    auto survey =
        platform::UIStoryboard::named("Main")->instantiateViewController<SurveyViewController>("SurveyViewController");
    survey->surveyId = "21";
    survey->surveyTitle = "PREPI";
    // As in the app, whose root navigation controller hides its bar.
    auto navigation = platform::UINavigationController::withRoot(survey);
    navigation->setNavigationBarHidden(true, false);
    return navigation;
  });

  const auto question = [](int number) { return "wait-for \"Question " + std::to_string(number) + " of 7\"\n"; };
  const auto next = [&](int number) { return "tap Next\n" + question(number); };
  std::ostringstream script;
  script << question(1) << snapshot(1, "choice") << "tap b. Sometimes\n" << next(2)
         << "tap a. Hands\ntap c. Knees\n" << snapshot(2, "checkbox") << next(3)
         << "tap Yes\n" << snapshot(3, "yes-no") << next(4)
         << "type #blankTextField Dry patches on both hands\n" << snapshot(4, "text") << next(5)
         << "type #blankTextField 40\n" << snapshot(5, "number") << next(6)
         << "tap #step-7\n" << snapshot(6, "slider") << next(7)
         << snapshot(7, "scale") << "tap Submit\nwait-for Thanks For Survey\n" << snapshot(8, "thank-you")
         << "wait-for Go To Next Survey\n" << snapshot(9, "next-offered") << "tap Go To Next Survey\n"
         << "wait-for Did your skin itch on average today?\n" << snapshot(10, "next-survey");
  const auto file = dataFolder() / "survey-session.txt";
  std::ofstream(file) << script.str();
  std::istringstream input;
  std::ostringstream output, errors;
  ASSERT_EQ(platform::UIApplicationMain({"velm-qir", "--script", file.string()}, nullptr,
                                        platform::HostStreams{input, output, errors}),
            0)
      << errors.str() << output.str();

  const std::string shown = output.str();
  for (const char* text : {"Question 1 of 7", "How often did your skin itch on average this week?", "c. Knees",
                           "Question 5 of 7", "Please enter value (0 - 100)", "Question 7 of 7", "Submit",
                           "Thanks For Survey", "Thank you, your answers were saved.", "Go To Next Survey",
                           "Itch Numerical Rating Score", "Did your skin itch on average today?"}) {
    EXPECT_THAT(shown, HasSubstr(text));
  }
  const std::vector<nlohmann::json> expected = {
      body("21", "", "", "NONE"),
      body("21", "2", "Sometimes", "TRUE"),
      body("21", "4,6", "Hands,Knees", "TRUE"),
      body("21", "7", "Yes", "TRUE"),
      body("21", "Dry patches on both hands", "Dry patches on both hands", "TRUE"),
      body("21", "40", "40", "TRUE"),
      body("21", "7", "7", "TRUE"),
      body("21", "0", "0", "TRUE"),
      body("22", "", "", "NONE"),
  };
  EXPECT_EQ(stepBodies(), expected);
}

}  // namespace
}  // namespace app
