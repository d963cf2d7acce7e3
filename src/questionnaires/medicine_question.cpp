#include "src/questionnaires/medicine_question.h"

#include "src/questionnaires/answer_words.h"

namespace app {

std::string MedicineQuestion::idText(const MedicineChoice& choice) { return std::to_string(choice.id.value_or(0)); }

void MedicineQuestion::applyStep(const MedicationSurveyModel& step) {
  const std::optional<MedicationQuestions>& question = step.medicationQuestions;
  const std::optional<MedicationAnswers>& stored = step.medicationAnswers;
  questListData = question ? question->medicationQuestionsDescription.value_or("") : "";
  cellType = question ? question->questionType.value_or("") : "";
  questionId = question ? question->id : std::nullopt;
  screeningAnswer = stored ? stored->answerChoice.value_or("") : "";
  screeningAnsDes = stored ? stored->answerDescription.value_or("") : "";
  isSelectionEnabled = true;
  isLastQues = step.isLastQuestion;
  indexQues = question ? question->indexValue.value_or(0) : 0;
  supplementID = std::to_string(step.supplementId.value_or(0));
  if (step.choices) choices = *step.choices;
  answerStr = screeningAnswer;
  answerDescription = screeningAnsDes;
  answerUnit.clear();
  textFieldStr.clear();
  isAnswered = false;
  enteredThisVisit = false;
}

TextParameters MedicineQuestion::composeBody(const std::string& taskId, const std::string& studyId,
                                             const std::string& forward, const std::string& medicationId,
                                             const std::optional<std::string>& questionCondition) {
  if (enteredThisVisit) composeAnswer();
  TextParameters body{{"studyId", studyId},
                      {"answer", answerStr},
                      {"answerDescription", answerDescription},
                      {"medicationId", medicationId},
                      {"supplementId", supplementID},
                      {"forward", forward},
                      {"taskId", taskId}};
  if (questionCondition) body["questionCondition"] = *questionCondition;
  return body;
}

void MedicineQuestion::composeAnswer() {
  if (cellType == "MULTIPLE_CHOICE") {
    if (!textFieldStr.empty()) answerDescription = textFieldStr;
  } else if (cellType == "OPEN_ENDED" || cellType == "Fill in the blank(OPEN_ENDED)" || cellType == "SCROLL BAR") {
    answerStr = textFieldStr;
    answerDescription = answerStr;
  } else if (cellType == "FREQUENCY") {
    if (!textFieldStr.empty() && !answerUnit.empty() && containsBlank(textFieldStr)) {
      answerStr = removingEveryOccurrence(textFieldStr, wordAt(textFieldStr, 5)) + answerUnit;
      answerDescription = answerStr;
    }
  } else if (cellType == "TEXT_SELECTION" || cellType == "DURATION_SELECTION") {
    if (!textFieldStr.empty() && !answerUnit.empty()) {
      answerStr = valueWithUnit(textFieldStr, answerUnit);
      answerDescription = answerStr;
    }
  } else if (cellType == "DATE") {
    if (!textFieldStr.empty()) answerDescription = answerStr;
  }
}

void MedicineQuestion::tapRow(std::size_t row) {
  if (row == 0 || !questType || row > choices.size()) return;
  const MedicineChoice& choice = choices[row - 1];
  const bool recorded = (questType == MedQuesTypes::Dichotomous && isSelectionEnabled != false) ||
                        (questType == MedQuesTypes::TextSelection && row >= 2) || questType == MedQuesTypes::MCQ;
  if (!recorded) return;
  answerStr = idText(choice);
  answerDescription = choice.choice.value_or("");
  if (questType == MedQuesTypes::TextSelection) screeningAnswer.clear();
  enteredThisVisit = true;
}

bool MedicineQuestion::textDidEndEditing(const std::string& text) {
  textFieldStr = text;
  isAnswered = !text.empty();
  enteredThisVisit = true;
  return isAnswered;
}

std::optional<bool> MedicineQuestion::frequencyDidChange(const std::string& answer, const std::string& count,
                                                         const std::string& interval) {
  enteredThisVisit = true;
  if (!count.empty() && !interval.empty()) textFieldStr = answer;
  if (!answerUnit.empty()) return std::nullopt;
  isAnswered = false;
  return false;
}

std::optional<bool> MedicineQuestion::valueDidEndEditing(const std::string& text) {
  enteredThisVisit = true;
  if (!text.empty()) textFieldStr = text;
  if (!answerUnit.empty()) return std::nullopt;
  isAnswered = false;
  return false;
}

void MedicineQuestion::pickUnit(const std::string& unit) {
  answerUnit = unit;
  screeningAnswer = unit;
  enteredThisVisit = true;
}

void MedicineQuestion::pickDate(const std::string& dateText, const std::string& milliseconds) {
  textFieldStr = dateText;
  screeningAnswer = dateText;
  answerStr = milliseconds;
  enteredThisVisit = true;
}

void MedicineQuestion::pickMedicine(const std::string& name, const std::string& medicineId) {
  answerDescription = name;
  screeningAnsDes = name;
  screeningAnswer = name;
  // A name typed by the participant is not in the catalogue.
  answerStr = medicineId.empty() ? "userAddedMedicine" : medicineId;
  enteredThisVisit = true;
}

std::optional<std::string> MedicineQuestion::valueUnitListType() const {
  if (questType == MedQuesTypes::TextSelection) return "TEXT_SELECTION";
  if (questType == MedQuesTypes::Duration) return "DURATION_SELECTION";
  return std::nullopt;
}

}  // namespace app
