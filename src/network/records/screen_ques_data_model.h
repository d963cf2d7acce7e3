#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"
#include "src/network/records/choice.h"

namespace app {

struct ScreeningQuestions {
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::int64_t> id;
  std::optional<std::string> screeningQuestionsDescription;
  std::optional<bool> enabled;
  std::optional<std::string> questionType;
  std::optional<std::int64_t> studyID;
  std::optional<std::int64_t> indexValue;
};
VELM_CODABLE(ScreeningQuestions, (createdDate, "createdDate"), (lastModifiedDate, "lastModifiedDate"),
             (id, "id"), (screeningQuestionsDescription, "description"), (enabled, "enabled"),
             (questionType, "questionType"), (studyID, "studyId"), (indexValue, "indexValue"));

// The answer the participant already stored for the question on screen.
struct ScreeningAnswers {
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::int64_t> id;
  std::optional<std::string> answerDescription;
  std::optional<std::string> answerChoice;
  std::optional<std::int64_t> answeredByID;
  std::optional<std::int64_t> questionID;
  std::optional<std::int64_t> studyID;
  std::optional<std::int64_t> indexValue;
};
VELM_CODABLE(ScreeningAnswers, (createdDate, "createdDate"), (lastModifiedDate, "lastModifiedDate"), (id, "id"),
             (answerDescription, "answerDescription"), (answerChoice, "answerChoice"),
             (answeredByID, "answeredById"), (questionID, "questionId"), (studyID, "studyId"),
             (indexValue, "indexValue"));

// One step of the screening questionnaire. Absent differs from empty or false: an absent
// "choices" is not an empty list, an absent "isLastQuestion" is not false.
struct QuesDataClass {
  std::optional<ScreeningQuestions> screeningQuestions;
  std::optional<ScreeningAnswers> screeningAnswers;
  std::optional<std::vector<Choice>> choices;
  std::optional<bool> isLastQuestion;
  std::optional<std::string> message;
  std::optional<std::string> information;
  std::optional<std::int64_t> totalQuestions;
  std::optional<bool> isDisqualified;
};
VELM_CODABLE(QuesDataClass, (screeningQuestions, "screeningQuestions"), (screeningAnswers, "screeningAnswers"),
             (choices, "choices"), (isLastQuestion, "isLastQuestion"), (message, "message"),
             (information, "information"), (totalQuestions, "totalQuestions"), (isDisqualified, "isDisqualified"));

// The reply of FetchAllQuest: the next step of the screening questionnaire.
struct ScreenQuesDataModel {
  QuesDataClass data;
};
VELM_CODABLE(ScreenQuesDataModel, (data, "data"));

}  // namespace app
