/*
 * Holds the reply to one step of the adverse-event questionnaire: an envelope around the step,
 * which carries a question, its answer and the choices to pick from. Report and follow-up steps
 * share the same question and answer types and differ only in which pair of the step they fill.
 * Every field is optional, so a reader has to check each level, from `data` down to the single
 * member, before using it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

struct AdverseEventQuestions {
  std::optional<std::string> createdBy;
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedBy;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::int64_t> id;
  std::optional<std::string> description;
  std::optional<bool> enabled;
  // Kept as text: an unknown type must still decode.
  std::optional<std::string> questionType;
  std::optional<std::int64_t> studyId;
  std::optional<std::int64_t> indexValue;
};
// Fields are tied to the reply's keys here and not in the struct, so a new field needs an entry in
// this list as well to take part in the coding.
VELM_CODABLE(AdverseEventQuestions, (createdBy, "createdBy"), (createdDate, "createdDate"),
             (lastModifiedBy, "lastModifiedBy"), (lastModifiedDate, "lastModifiedDate"), (id, "id"),
             (description, "description"), (enabled, "enabled"), (questionType, "questionType"),
             (studyId, "studyId"), (indexValue, "indexValue"));

// The question, the event and the person answering are given by id alone; none of their records is
// nested here.
struct AdverseEventAnswers {
  std::optional<std::string> createdBy;
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedBy;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::int64_t> id;
  std::optional<std::string> answerDescription;
  std::optional<std::string> choiceDescription;
  std::optional<std::string> answerChoice;
  std::optional<std::int64_t> answeredById;
  std::optional<std::int64_t> questionId;
  std::optional<std::int64_t> studyId;
  std::optional<std::int64_t> indexValue;
  std::optional<std::int64_t> taskTrueId;
  std::optional<std::int64_t> adverseEventId;
};
VELM_CODABLE(AdverseEventAnswers, (createdBy, "createdBy"), (createdDate, "createdDate"),
             (lastModifiedBy, "lastModifiedBy"), (lastModifiedDate, "lastModifiedDate"), (id, "id"),
             (answerDescription, "answerDescription"), (choiceDescription, "choiceDescription"),
             (answerChoice, "answerChoice"), (answeredById, "answeredById"), (questionId, "questionId"),
             (studyId, "studyId"), (indexValue, "indexValue"), (taskTrueId, "taskTrueId"),
             (adverseEventId, "adverseEventId"));

// A single choice, despite the plural name; a step holds a vector of them. It has no mark for
// being picked, so whoever shows the choices must keep that elsewhere.
struct Choices {
  std::optional<std::string> createdBy;
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedBy;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::int64_t> id;
  std::optional<std::string> choice;
  std::optional<std::int64_t> questionId;
  std::optional<std::int64_t> studyId;
};
VELM_CODABLE(Choices, (createdBy, "createdBy"), (createdDate, "createdDate"), (lastModifiedBy, "lastModifiedBy"),
             (lastModifiedDate, "lastModifiedDate"), (id, "id"), (choice, "choice"), (questionId, "questionId"),
             (studyId, "studyId"));

// One step of the adverse-event questionnaire. The report steps fill the adverseEvent pair,
// the follow-up steps the eventFollowUp pair; nothing in the reply says which.
struct DataSideEffect {
  std::optional<AdverseEventQuestions> eventFollowUpQuestions;
  std::optional<AdverseEventAnswers> eventFollowUpAnswers;
  std::optional<AdverseEventQuestions> adverseEventQuestions;
  std::optional<AdverseEventAnswers> adverseEventAnswers;
  // An absent list and an empty one are different values here, so code that needs at least one
  // choice must test for both.
  std::optional<std::vector<Choices>> choices;
  // Testing the optional itself only tells whether a value is there: a stored `false` still passes
  // `if (isLastQuestion)`. Read the value, for example with `value_or(false)`; the same holds for
  // `isDisqualified`.
  std::optional<bool> isLastQuestion;
  std::optional<std::string> message;
  std::optional<std::string> information;
  std::optional<bool> isDisqualified;
  std::optional<std::int64_t> totalQuestions;
  std::optional<std::int64_t> skipCount;
  // Separate from the `adverseEventId` inside each answer; nothing in these types keeps the two
  // equal.
  std::optional<std::int64_t> adverseEventId;
};
VELM_CODABLE(DataSideEffect, (eventFollowUpQuestions, "eventFollowUpQuestions"),
             (eventFollowUpAnswers, "eventFollowUpAnswers"), (adverseEventQuestions, "adverseEventQuestions"),
             (adverseEventAnswers, "adverseEventAnswers"), (choices, "choices"), (isLastQuestion, "isLastQuestion"),
             (message, "message"), (information, "information"), (isDisqualified, "isDisqualified"),
             (totalQuestions, "totalQuestions"), (skipCount, "skipCount"), (adverseEventId, "adverseEventId"));

// The reply of SaveSideEffectQuestionare and SaveSideEffectFollowupQuestionare.
struct AddSideEffectModel {
  std::optional<DataSideEffect> data;
};
VELM_CODABLE(AddSideEffectModel, (data, "data"));

}  // namespace app
