// Every questionnaire screen, driven as a participant drives it: what is typed into a question
// goes out as that question's answer, whichever way the participant leaves it, and the question
// that comes next starts without it; a step that fails shows the typed value again.
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/foundation/user_defaults.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/text/text_field.h"
#include "src/base/session_store.h"
#include "src/base/task_launch.h"
#include "src/base/unsent_words.h"
#include "tests/src/app/screen_test.h"
#include "tests/support/main_loop_wait.h"

namespace app {
namespace {

using nlohmann::json;
using testing_support::ScriptedReply;

// One questionnaire screen: where it is made, the call its steps go to, and how its steps and
// stored answers are written.
struct QuestionnaireUnderTest {
  const char* name;
  const char* storyboard;
  const char* identifier;
  const char* path;
  const char* questionKey;
  const char* storedKey;
  // The body member that carries a typed answer.
  const char* answerKey;
  // Sets up what an opener would.
  std::function<void(platform::UIViewController&)> prepare = {};
};

void openAsSurveyTask(platform::UIViewController& screen) {
  TaskLaunchValues values;
  values.surveyId = "7";
  values.surveyTitle = "Demo survey";
  dynamic_cast<TaskLaunchTarget&>(screen).prepareForTask(values);
}

const QuestionnaireUnderTest survey{"survey",          "Main", "SurveyViewController", "qir/survey/answer-save",
                                    "surveyQuestion", "surveyAnswer", "answer", openAsSurveyTask};
const QuestionnaireUnderTest screening{
    "screening", "Main", "ScreeningQuesViewController", "answers/save", "screeningQuestions", "screeningAnswers",
    "answer"};
const QuestionnaireUnderTest medicalHistory{"medical history",
                                            "MedicationHistory",
                                            "MedHistorySurveyViewController",
                                            "qir/medicalHistory/answers/saveAnswers",
                                            "medicalHistoryQuestions",
                                            "medicalHistoryAnswers",
                                            "answerDescription"};
const QuestionnaireUnderTest medication{"medication",          "Medications",       "MedicationSurveyViewController",
                                        "qir/medication/save", "medicationQuestions", "medicationAnswers", "answer"};
const QuestionnaireUnderTest adverseEvent{"adverse event",
                                          "SideEffect",
                                          "AddSideEffectViewController",
                                          "adverseEventAnswers/save",
                                          "adverseEventQuestions",
                                          "adverseEventAnswers",
                                          "answer"};

// Question `index` of three, of `type`, with one answer row and, when given, a stored answer.
std::string stepOf(const QuestionnaireUnderTest& screen, const std::string& type, int index,
                   const std::string& stored = "") {
  json question = json::object();
  question["id"] = 100 + index;
  question["description"] = "Demo question " + std::to_string(index);
  question["questionType"] = type;
  question["indexValue"] = index;
  json choice = json::object();
  choice["id"] = 70 + index;
  choice["choice"] = "Your answer";
  json data = json::object();
  data[screen.questionKey] = question;
  data["choices"] = json::array({choice});
  data["isLastQuestion"] = false;
  data["message"] = "";
  data["information"] = "";
  data["totalQuestions"] = 3;
  data["skipCount"] = 0;
  if (!stored.empty()) {
    json answer = json::object();
    answer["answerChoice"] = stored;
    answer["answerDescription"] = stored;
    data[screen.storedKey] = answer;
  }
  json reply = json::object();
  reply["data"] = data;
  return reply.dump();
}

class QuestionStepScreensTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerDouble("Main", "NotificationsViewController");
    platform::UserDefaults::standard().set(std::string("3"), SessionKey::studySelected);
    SessionStore::setAccessToken("token-3");
  }

  // Opens the screen on its first reply and waits until the reply is drawn.
  std::shared_ptr<platform::UIViewController> open(const QuestionnaireUnderTest& screen, const std::string& firstStep) {
    backEnd.reply("POST", screen.path, ScriptedReply(200, firstStep));
    const std::size_t before = bodies(screen).size();
    auto opened = pushScreen<platform::UIViewController>(screen.storyboard, screen.identifier, screen.prepare);
    awaitSteps(screen, before + 1);
    return opened;
  }
  // Scripts the reply, taps the button and waits until the reply is handled.
  void step(const QuestionnaireUnderTest& screen, const std::string& button, const std::string& reply,
            int status = 200) {
    backEnd.reply("POST", screen.path, ScriptedReply(status, reply));
    const std::size_t before = bodies(screen).size();
    const auto tapped = driver.tap(button);
    ASSERT_TRUE(tapped) << button << ": " << tapped.error();
    awaitSteps(screen, before + 1);
  }
  void awaitSteps(const QuestionnaireUnderTest& screen, std::size_t count) {
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return bodies(screen).size() >= count; }))
        << screen.name << ": only " << bodies(screen).size() << " steps";
    EXPECT_TRUE(testing_support::awaitRepliesHandled()) << screen.name << ": a reply was not handled";
  }
  std::vector<json> bodies(const QuestionnaireUnderTest& screen) const {
    std::vector<json> found;
    for (const auto& request : backEnd.requests()) {
      if (request.path == std::string("/api/") + screen.path && request.json) found.push_back(*request.json);
    }
    return found;
  }
  void type(const std::string& field, const std::string& text) {
    const auto typed = driver.type(field, text);
    ASSERT_TRUE(typed) << field << ": " << typed.error();
    settle();
  }
  std::string fieldText(const std::string& field) {
    auto found = driver.find<platform::UITextField>(field);
    return found ? (*found)->text().value_or("") : "(no field " + field + ")";
  }
};

// The participant edits a question's stored answer and, with the field still being edited, moves
// on or back: the edit is posted for that question, and the question that comes next shows
// nothing of it.
TEST_F(QuestionStepScreensTest, TypedTextGoesToTheQuestionItWasTypedFor) {
  struct Case {
    const QuestionnaireUnderTest* screen;
    const char* button;
    const char* type;
    const char* field;
  };
  const Case cases[] = {
      {&survey, "#nextBtn", "OPEN_ENDED", "#blankTextField"},
      {&survey, "#previousBtn", "OPEN_ENDED", "#blankTextField"},
      {&survey, "#previousBtn", "SCROLL BAR", "#blankTextField"},
      {&survey, "#previousBtn", "Fill in the blank(OPEN_ENDED)", "#blankTextField"},
      {&screening, "#nextBtn", "OPEN_ENDED", "#blankTextField"},
      {&screening, "#previousBtn", "OPEN_ENDED", "#blankTextField"},
      {&medicalHistory, "#nextBtn", "OPEN_ENDED", "#blankTextField"},
      {&medicalHistory, "#previousBtn", "OPEN_ENDED", "#blankTextField"},
      {&medicalHistory, "#previousBtn", "NUMBER_PAD", "#blankTextField"},
      {&medicalHistory, "#nextBtn", "CIGAR_FREQUENCY", "#numTimesField"},
      {&medication, "#nextBtn", "OPEN_ENDED", "#blankTextField"},
      {&medication, "#previousBtn", "OPEN_ENDED", "#blankTextField"},
      {&adverseEvent, "#nextBtn", "OPEN_ENDED", "#blankTextField"},
      {&adverseEvent, "#previousBtn", "OPEN_ENDED", "#blankTextField"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen->name) + ", " + c.button + ", " + c.type);
    open(*c.screen, stepOf(*c.screen, c.type, 2, "12"));
    ASSERT_EQ(fieldText(c.field), "12") << "the stored answer is shown";
    type(c.field, "34");
    const int next = std::string(c.button) == "#nextBtn" ? 3 : 1;
    step(*c.screen, c.button, stepOf(*c.screen, c.type, next));
    EXPECT_EQ(bodies(*c.screen).back()[c.screen->answerKey], "1234");
    EXPECT_EQ(fieldText(c.field), "") << "question " << next << " has no answer yet";
    navigation->popToRootViewController(false);
    settle();
  }
}

// A step that fails keeps the answer as typed; every kind of row shows it again, so what the
// participant sees is what the next try posts.
TEST_F(QuestionStepScreensTest, AFailedStepShowsTheTypedValueAgainInItsRow) {
  struct Typed {
    const char* field;
    const char* text;
  };
  struct Case {
    const QuestionnaireUnderTest* screen;
    const char* type;
    std::vector<Typed> typed;
  };
  const Case cases[] = {
      {&medicalHistory, "CIGAR_FREQUENCY", {{"#numTimesField", "4"}}},
      {&medicalHistory, "NUMBER_PAD", {{"#blankTextField", "42"}}},
      {&medicalHistory, "HEIGHT_SELECTION", {{"#numTimesField", "5"}, {"#otherTimesField", "7"}}},
      {&medicalHistory, "WEIGHT_SELECTION", {{"#freeField", "150"}}},
      {&medicalHistory, "FREQUENCY", {{"#numTimesField", "2"}}},
      {&medication, "TEXT_SELECTION", {{"#freeField", "10"}}},
      {&medication, "FREQUENCY", {{"#numTimesField", "2"}, {"#otherTimesField", "1"}}},
      {&survey, "OPEN_ENDED", {{"#blankTextField", "Calmer"}}},
      {&screening, "OPEN_ENDED", {{"#blankTextField", "Calmer"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen->name) + ", " + c.type);
    auto screen = open(*c.screen, stepOf(*c.screen, c.type, 2));
    for (const Typed& typed : c.typed) type(typed.field, typed.text);
    // A unit list that opened by itself is closed without a pick.
    if (driver.find<platform::UIView>("#pickerCancelBtn")) driver.tap("#pickerCancelBtn");
    step(*c.screen, "#previousBtn", R"({"data": null})");
    EXPECT_NE(alertTitle(), "(no alert)");
    dismissAlert();
    // Half a second on, the medical history closes Next after a failure; the row still shows the value.
    testing_support::waitOnMainLoop([] { return false; }, 0.6);
    for (const Typed& typed : c.typed) EXPECT_EQ(fieldText(typed.field), typed.text) << typed.field;
    navigation->popToRootViewController(false);
    settle();
  }
}

// An answer a step carried may have been saved from the moment the step leaves until a reply
// settles it: a session that ends meanwhile, or after the step got no reply it could read, names it
// so; a refusal in the back end's words says nothing was kept. Every questionnaire screen alike
// (the adverse-event report closes after a step that failed so, and holds nothing then).
TEST_F(QuestionStepScreensTest, AnAnswerWhoseStepIsOutOrUnansweredMayHaveBeenSaved) {
  const auto outcomeOf = [](const platform::UIViewController& screen) {
    const auto held = dynamic_cast<const HoldsParticipantWords&>(screen).unsentThings();
    return held.empty() ? std::optional<SendOutcome>() : held.front().outcome;
  };
  {
    auto screen = open(survey, stepOf(survey, "OPEN_ENDED", 2, "12"));
    type("#blankTextField", "Calmer");
    backEnd.reply("POST", survey.path, ScriptedReply(200, stepOf(survey, "OPEN_ENDED", 3)).heldUntilReleased());
    const std::size_t before = bodies(survey).size();
    ASSERT_TRUE(driver.tap("#nextBtn"));
    ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return bodies(survey).size() > before; }));
    EXPECT_EQ(outcomeOf(*screen), SendOutcome::maybeSaved) << "the step is out";
    backEnd.server.releaseHeldReplies();
    EXPECT_TRUE(testing_support::awaitRepliesHandled());
    navigation->popToRootViewController(false);
    settle();
  }
  for (const QuestionnaireUnderTest* each : {&survey, &screening, &medicalHistory, &medication, &adverseEvent}) {
    SCOPED_TRACE(each->name);
    // A stored answer lets Next go on every screen; the words typed after it are the participant's.
    auto screen = open(*each, stepOf(*each, "OPEN_ENDED", 2, "12"));
    type("#blankTextField", "Calmer");
    step(*each, "#nextBtn", R"({"error":{"code":400,"message":"Not now"}})", 400);
    dismissAlert();
    EXPECT_EQ(outcomeOf(*screen), SendOutcome::notSaved) << "refused in the back end's words";
    if (each != &adverseEvent) {
      backEnd.reply("POST", each->path, ScriptedReply().closedWithoutReply());
      const std::size_t sent = bodies(*each).size();
      ASSERT_TRUE(driver.tap("#nextBtn"));
      awaitSteps(*each, sent + 1);
      if (alertTitle() != "(no alert)") dismissAlert();
      EXPECT_EQ(outcomeOf(*screen), SendOutcome::maybeSaved) << "its reply lost";
    }
    navigation->popToRootViewController(false);
    settle();
  }
}

}  // namespace
}  // namespace app
