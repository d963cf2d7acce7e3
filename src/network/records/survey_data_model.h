/*
 * Describes one step of a survey as the back end returns it after an answer is saved. The step
 * under "data" can carry a question, the answer on record, the choices and some progress fields,
 * each of them optional. A reader therefore first finds out which parts came and then looks inside
 * them, where the members of the question and the answer are optional again.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"
#include "src/network/records/choice.h"

namespace app {

// The question part of a step. Reading an empty optional with * is undefined behaviour, so check a
// member or give it a default first.
struct SurveyQuestion {
  std::optional<std::string> createdBy;
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedBy;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::int64_t> id;
  // Paired with the plain key "description", unlike the answer's text, whose key is
  // "answerDescription".
  std::optional<std::string> surveyQuestionDescription;
  std::optional<bool> enabled;
  std::optional<std::string> questionType;
  std::optional<std::int64_t> indexValue;
  std::optional<std::int64_t> surveyID;
};
VELM_CODABLE(SurveyQuestion, (createdBy, "createdBy"), (createdDate, "createdDate"),
             (lastModifiedBy, "lastModifiedBy"), (lastModifiedDate, "lastModifiedDate"), (id, "id"),
             (surveyQuestionDescription, "description"), (enabled, "enabled"), (questionType, "questionType"),
             (indexValue, "indexValue"), (surveyID, "surveyId"));

// The answer on record for the step's question.
struct SurveyAnswer {
  std::optional<std::string> createdBy;
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedBy;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::int64_t> id;
  std::optional<std::string> answerDescription;
  std::optional<std::string> answerChoice;
  std::optional<std::int64_t> answeredByID;
  // Together with surveyID this can be compared with the ids in SurveyQuestion. Two empty
  // optionals compare equal, so a match proves nothing unless both hold a value.
  std::optional<std::int64_t> questionID;
  std::optional<std::int64_t> surveyID;
  std::optional<std::int64_t> taskTrueID;
  std::optional<std::int64_t> indexValue;
};
VELM_CODABLE(SurveyAnswer, (createdBy, "createdBy"), (createdDate, "createdDate"),
             (lastModifiedBy, "lastModifiedBy"), (lastModifiedDate, "lastModifiedDate"), (id, "id"),
             (answerDescription, "answerDescription"), (answerChoice, "answerChoice"),
             (answeredByID, "answeredById"), (questionID, "questionId"), (surveyID, "surveyId"),
             (taskTrueID, "taskTrueId"), (indexValue, "indexValue"));

// One survey step: the next thing the survey shows.
struct SurveyDataClass {
  std::optional<SurveyQuestion> surveyQuestion;
  std::optional<SurveyAnswer> surveyAnswer;
  // An absent list differs from an empty one, so check the optional before looping.
  std::optional<std::vector<Choice>> choices;
  std::optional<bool> isLastQuestion;
  std::optional<std::string> message;
  std::optional<std::string> information;
  std::optional<bool> isDisqualified;
  // Neither count has a default of 0. Arithmetic on this or skipCount needs a fallback for
  // nullopt.
  std::optional<std::int64_t> totalQuestions;
  std::optional<std::int64_t> skipCount;
};
VELM_CODABLE(SurveyDataClass, (surveyQuestion, "surveyQuestion"), (surveyAnswer, "surveyAnswer"),
             (choices, "choices"), (isLastQuestion, "isLastQuestion"), (message, "message"),
             (information, "information"), (isDisqualified, "isDisqualified"), (totalQuestions, "totalQuestions"),
             (skipCount, "skipCount"));

// The reply of SaveSurvey and SaveFlareSurvey.
struct SurveyDataModel {
  SurveyDataClass data;
};
VELM_CODABLE(SurveyDataModel, (data, "data"));

}  // namespace app
