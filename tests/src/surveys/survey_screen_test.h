#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "src/surveys/survey_view_controller.h"
#include "tests/src/signin/sign_in_screen_test.h"

namespace app {

// One choice of a scripted step reply.
struct StepChoice {
  std::int64_t id;
  std::string text;
};

// A step reply as the back end writes it.
struct StepReply {
  std::string type = "RADIO";
  std::vector<StepChoice> choices = {{11, "Yes"}, {12, "No"}};
  std::int64_t index = 1;
  std::int64_t total = 3;
  bool last = false;
  std::string question = "Did your skin itch on average this week?";
  std::optional<std::string> stored;
  std::string information;
  std::int64_t skipCount = 0;
  std::string message;

  std::string json() const {
    nlohmann::json list = nlohmann::json::array();
    for (const StepChoice& c : choices) list.push_back({{"id", c.id}, {"choice", c.text}, {"questionId", 9}});
    nlohmann::json data = {
        {"surveyQuestion",
         {{"id", 900 + index}, {"description", question}, {"questionType", type}, {"indexValue", index}}},
        {"choices", list},
        {"isLastQuestion", last},
        {"message", message},
        {"information", information},
        {"totalQuestions", total},
        {"skipCount", skipCount}};
    if (stored) data["surveyAnswer"] = {{"answerChoice", *stored}};
    return nlohmann::json{{"data", data}}.dump();
  }
};

// The survey screens over a root screen, with the test back end answering the step calls. The
// sign-in fixture brings the shell, the screen driver and the back end.
class SurveyScreenTest : public SignInScreenTest {
 protected:
  static constexpr const char* kStepPath = "qir/survey/answer-save";
  static constexpr const char* kFlareStepPath = "flareTask/save-flare-survey-ans";

  void answerSteps(const StepReply& reply, const char* path = kStepPath) {
    backEnd.reply("POST", path, testing_support::ScriptedReply(200, reply.json()));
  }

  // Pushes the survey over a root screen without waiting for its first reply.
  std::shared_ptr<SurveyViewController> pushSurvey(const std::string& id, const std::string& title,
                                                   bool flare = false) {
    auto root = std::make_shared<SceneDouble>("Root");
    navigation = platform::UINavigationController::withRoot(root);
    // The app's navigation stacks hide the bar: each screen draws its own header.
    navigation->setNavigationBarHidden(true, false);
    show(navigation);
    settle();
    auto survey =
        platform::UIStoryboard::named("Main")->instantiateViewController<SurveyViewController>("SurveyViewController");
    survey->surveyId = id;
    survey->surveyTitle = title;
    survey->isFlare = flare;
    navigation->pushViewController(survey, false);
    return survey;
  }
  std::shared_ptr<SurveyViewController> openSurvey(const std::string& id, const std::string& title,
                                                   bool flare = false) {
    auto survey = pushSurvey(id, title, flare);
    awaitReply(*survey);
    return survey;
  }

  // Opens survey "42" of the title on an open-ended question, with its answer on record if given.
  std::shared_ptr<SurveyViewController> openTextQuestion(const std::string& title,
                                                         std::optional<std::string> stored = std::nullopt) {
    StepReply text;
    text.type = "OPEN_ENDED";
    text.choices = {{31, ""}};
    text.stored = std::move(stored);
    answerSteps(text);
    return openSurvey("42", title);
  }

  // The step requests received so far, their JSON bodies in order.
  std::vector<nlohmann::json> stepBodies(const char* path = kStepPath) const {
    std::vector<nlohmann::json> bodies;
    for (const auto& request : backEnd.requests()) {
      if (request.path == std::string("/api/") + path && request.json) bodies.push_back(*request.json);
    }
    return bodies;
  }
  static nlohmann::json body(const std::string& id, const std::string& answer, const std::string& description,
                             const std::string& forward) {
    return {{"surveyId", id}, {"answer", answer}, {"answerDescription", description}, {"forward", forward}};
  }

  void tap(const std::string& query) {
    const auto status = driver.tap(query);
    ASSERT_TRUE(status) << status.error();
    settle();
  }
  // Taps and waits for the step it sends.
  void tapAndAwait(SurveyViewController& survey, const std::string& query) {
    tap(query);
    awaitReply(survey);
  }
  static std::string title(const platform::UIButton& button) { return button.currentTitle().value_or(""); }
};

}  // namespace app
