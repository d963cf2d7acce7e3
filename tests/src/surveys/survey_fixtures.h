#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/network/records/choice.h"
#include "src/network/records/survey_data_model.h"

namespace app::survey_test {

inline Choice choice(std::int64_t id, std::string text) {
  Choice made;
  made.id = id;
  made.choice = std::move(text);
  return made;
}

// Yes (id 11) and No (id 12).
inline std::vector<Choice> yesNo() { return {choice(11, "Yes"), choice(12, "No")}; }

// A question step of the type with its choices, and the answer on record when given.
inline SurveyDataClass questionStep(const std::string& type, std::vector<Choice> choices,
                                    std::optional<std::string> stored = std::nullopt,
                                    std::optional<std::string> storedDescription = std::nullopt,
                                    std::int64_t index = 2, bool last = false) {
  SurveyDataClass step;
  SurveyQuestion question;
  question.id = 500 + index;
  question.surveyQuestionDescription = "How was your skin on average this week?";
  question.questionType = type;
  question.indexValue = index;
  step.surveyQuestion = question;
  if (stored) {
    SurveyAnswer answer;
    answer.answerChoice = stored;
    answer.answerDescription = storedDescription;
    step.surveyAnswer = answer;
  }
  step.choices = std::move(choices);
  step.information = "";
  step.isLastQuestion = last;
  step.totalQuestions = 5;
  step.skipCount = 0;
  return step;
}

}  // namespace app::survey_test
