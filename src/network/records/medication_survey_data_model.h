/*
 * Carries one step of the medication questionnaire: the question, its stored answer, the choices,
 * and the ids of the medication, supplement and task that the step names. A single reply type
 * serves several requests, so a change to a key or a member reaches all of them. Members are
 * optional except `isSelected` and the outer `data`, and a caller has to allow for any part of the
 * step having no value. The structs hold data without checking it, for example that an answer's
 * `questionID` equals the question's `id`.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

struct MedicationQuestions {
  std::optional<std::string> createdBy;
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedBy;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::int64_t> id;
  // Read from and written to the key "description", not a key of the member's own name.
  std::optional<std::string> medicationQuestionsDescription;
  std::optional<bool> enabled;
  // Kept as text: an unknown type must still decode.
  std::optional<std::string> questionType;
  std::optional<std::int64_t> studyID;
  std::optional<std::int64_t> indexValue;
  // The JSON key has this same spelling. Keys are matched as text, so a renamed member must keep
  // its key string unchanged.
  std::optional<bool> previousEnbaled;
};
VELM_CODABLE(MedicationQuestions, (createdBy, "createdBy"), (createdDate, "createdDate"),
             (lastModifiedBy, "lastModifiedBy"), (lastModifiedDate, "lastModifiedDate"), (id, "id"),
             (medicationQuestionsDescription, "description"), (enabled, "enabled"),
             (questionType, "questionType"), (previousEnbaled, "previousEnbaled"), (studyID, "studyId"),
             (indexValue, "indexValue"));

// The answer stored for the step's question.
struct MedicationAnswers {
  std::optional<std::int64_t> id;
  std::optional<std::string> answerDescription;
  std::optional<std::string> choiceDescription;
  std::optional<std::int64_t> answeredByID;
  std::optional<std::int64_t> questionID;
  std::optional<std::int64_t> studyID;
  std::optional<std::int64_t> indexValue;
  // The key is "taskTrueId", with a small "d" at the end; the ID members here differ from their
  // keys in that way.
  std::optional<std::int64_t> taskTrueID;
  std::optional<std::string> answerChoice;
};
VELM_CODABLE(MedicationAnswers, (id, "id"), (answerDescription, "answerDescription"),
             (choiceDescription, "choiceDescription"), (answerChoice, "answerChoice"),
             (answeredByID, "answeredById"), (questionID, "questionId"), (studyID, "studyId"),
             (indexValue, "indexValue"), (taskTrueID, "taskTrueId"));

// One choice offered for the question. `isSelected` has no codable entry, so it is false after
// decoding and is not part of what is encoded; replacing the list with a newly decoded one drops
// the selections made on the old one.
struct MedicineChoice {
  std::optional<std::string> createdBy;
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedBy;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::int64_t> id;
  std::optional<std::string> choice;
  std::optional<std::int64_t> questionID;
  std::optional<std::int64_t> studyID;
  // The participant's selection, held on the device only.
  bool isSelected = false;
};
VELM_CODABLE(MedicineChoice, (createdBy, "createdBy"), (createdDate, "createdDate"),
             (lastModifiedBy, "lastModifiedBy"), (lastModifiedDate, "lastModifiedDate"), (id, "id"),
             (choice, "choice"), (questionID, "questionId"), (studyID, "studyId"));

// One step of the medication-usage questionnaire.
struct MedicationSurveyModel {
  std::optional<MedicationQuestions> medicationQuestions;
  std::optional<MedicationAnswers> medicationAnswers;
  // No value and an empty list are different states; test the optional before looping over it.
  std::optional<std::vector<MedicineChoice>> choices;
  std::optional<bool> isLastQuestion;
  std::optional<std::string> message;
  std::optional<std::string> information;
  // Three states: true, false and no value. Use `value_or(false)` or compare with true, since a
  // plain `if` also passes for a stored false.
  std::optional<bool> isDisqualified;
  std::optional<std::int64_t> totalQuestions;
  std::optional<std::int64_t> skipCount;
  std::optional<std::int64_t> supplementId;
  std::optional<std::int64_t> medicationID;
  std::optional<std::int64_t> taskId;
};
VELM_CODABLE(MedicationSurveyModel, (medicationQuestions, "medicationQuestions"),
             (medicationAnswers, "medicationAnswers"), (medicationID, "medicationId"), (taskId, "taskId"),
             (choices, "choices"), (isLastQuestion, "isLastQuestion"), (message, "message"),
             (information, "information"), (isDisqualified, "isDisqualified"), (totalQuestions, "totalQuestions"),
             (skipCount, "skipCount"), (supplementId, "supplementId"));

// The reply of FetchAllMedQuest, FetchAllNewMedQuest and FetchFlareAllMedQuest.
struct MedicationSurveyDataModel {
  MedicationSurveyModel data;
};
VELM_CODABLE(MedicationSurveyDataModel, (data, "data"));

}  // namespace app
