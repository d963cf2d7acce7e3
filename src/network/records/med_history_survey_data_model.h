/*
 * Carries one step of the medical-history questionnaire between JSON and the app: the question,
 * the answer already stored for it and the choices on offer, wrapped in a reply with the single
 * key "data". Each VELM_CODABLE list ties a member to its JSON key, so a new member needs an entry
 * there to be read or written. Apart from `isSelected` and the outer `data`, the members are
 * optional, which keeps "no value" distinct from false, zero or an empty list. Nothing here checks
 * that the ids in question, answer and choices agree.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

struct MedicalHistoryQuestions {
  std::optional<std::string> createdBy;
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedBy;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::int64_t> id;
  // Travels under the key "description"; the longer member name exists in C++ alone.
  std::optional<std::string> medicalHistoryQuestionsDescription;
  std::optional<bool> enabled;
  // Kept as text: an unknown type must still decode.
  std::optional<std::string> questionType;
  std::optional<std::int64_t> studyID;
  std::optional<std::int64_t> indexValue;
};
VELM_CODABLE(MedicalHistoryQuestions, (createdBy, "createdBy"), (createdDate, "createdDate"),
             (lastModifiedBy, "lastModifiedBy"), (lastModifiedDate, "lastModifiedDate"), (id, "id"),
             (medicalHistoryQuestionsDescription, "description"), (enabled, "enabled"),
             (questionType, "questionType"), (studyID, "studyId"), (indexValue, "indexValue"));

// The participant's stored answer to the step's question.
struct MedicalHistoryAnswers {
  std::optional<std::string> createdBy;
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedBy;
  std::optional<std::string> lastModifiedDate;
  std::optional<std::int64_t> id;
  std::optional<std::string> answerDescription;
  // A JSON object written as text: the participant's words for the "other" choices.
  std::optional<std::string> choiceDescription;
  // Choice ids in decimal, joined by ",".
  std::optional<std::string> answerChoice;
  std::optional<std::int64_t> answeredByID;
  std::optional<std::int64_t> questionID;
  std::optional<std::int64_t> studyID;
  std::optional<std::int64_t> indexValue;
  std::optional<std::int64_t> metadataId;
};
VELM_CODABLE(MedicalHistoryAnswers, (createdBy, "createdBy"), (createdDate, "createdDate"),
             (lastModifiedBy, "lastModifiedBy"), (lastModifiedDate, "lastModifiedDate"), (id, "id"),
             (answerDescription, "answerDescription"), (choiceDescription, "choiceDescription"),
             (answerChoice, "answerChoice"), (answeredByID, "answeredById"), (questionID, "questionId"),
             (studyID, "studyId"), (indexValue, "indexValue"), (metadataId, "metadataId"));

// One choice offered for the question. `isSelected` is not in the codable list below, so a newly
// decoded choice starts unticked, even when the stored `answerChoice` names its id.
struct MedHistoryChoice {
  std::optional<std::string> createdBy;
  std::optional<std::string> createdDate;
  std::optional<std::string> lastModifiedBy;
  std::optional<std::string> lastModifiedDate;
  // The number that `answerChoice` lists: with choices 4 and 7 ticked, that text is "4,7".
  std::optional<std::int64_t> id;
  std::optional<std::string> choice;
  std::optional<std::int64_t> questionID;
  std::optional<std::int64_t> studyID;
  // The participant's tick, held on the device only.
  bool isSelected = false;
  std::optional<bool> freeText;
};
VELM_CODABLE(MedHistoryChoice, (createdBy, "createdBy"), (createdDate, "createdDate"),
             (lastModifiedBy, "lastModifiedBy"), (lastModifiedDate, "lastModifiedDate"), (id, "id"),
             (choice, "choice"), (freeText, "freeText"), (questionID, "questionId"), (studyID, "studyId"));

// One step of the medical-history questionnaire.
struct MedHistorySurveyModel {
  std::optional<MedicalHistoryQuestions> medicalHistoryQuestions;
  std::optional<MedicalHistoryAnswers> medicalHistoryAnswers;
  std::optional<std::vector<MedHistoryChoice>> choices;
  // Test the value, not just the optional: one that holds false still counts as true in a plain
  // `if`, because that asks whether a value is there.
  std::optional<bool> isLastQuestion;
  std::optional<std::string> message;
  std::optional<std::string> information;
  std::optional<std::int64_t> totalQuestions;
};
VELM_CODABLE(MedHistorySurveyModel, (medicalHistoryQuestions, "medicalHistoryQuestions"),
             (medicalHistoryAnswers, "medicalHistoryAnswers"), (choices, "choices"),
             (isLastQuestion, "isLastQuestion"), (message, "message"), (information, "information"),
             (totalQuestions, "totalQuestions"));

// The reply of FetchMedHistoryQuesKestrin.
struct MedHistorySurveyDataModel {
  // Not optional, so a step object exists even in a default-built reply; look at its members to
  // learn whether anything arrived.
  MedHistorySurveyModel data;
};
VELM_CODABLE(MedHistorySurveyDataModel, (data, "data"));

}  // namespace app
