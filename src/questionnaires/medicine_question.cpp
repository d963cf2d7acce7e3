/*
 * Holds the state of one medication question, from the step a reply brings to the body posted for
 * it. applyStep loads the question with its stored answer; taps, typed text and pickers then
 * change it, and composeBody turns the result into parameters. The answer is spread over several
 * strings: a stored or picked value, a typed text, a unit, and the pair that is posted. settle()
 * brings these back in line with the row type and the choices, so the mutators that call it do so
 * last, once their own fields are set.
 */
#include "src/questionnaires/medicine_question.h"

#include <algorithm>

#include "src/questionnaires/answer_words.h"

namespace app {

// A choice without an id reads as "0", so all such choices compare equal in isChosen.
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
  // A step without choices leaves the previous list in place, and settle() then works with that
  // list.
  if (step.choices) choices = *step.choices;
  // The posted pair starts as the stored answer, so a question left untouched sends back what was
  // stored.
  answerStr = screeningAnswer;
  answerDescription = screeningAnsDes;
  answerUnit.clear();
  textFieldStr.clear();
  isAnswered = false;
  enteredThisVisit = false;
  // Must come last: it reads the cell type, choices and stored answer set above.
  settle();
}

TextParameters MedicineQuestion::composeBody(const std::string& taskId, const std::string& studyId,
                                             const std::string& forward, const std::string& medicationId,
                                             const std::optional<std::string>& questionCondition) {
  // Composing reads the typed text and unit and leaves both unchanged, so composing twice gives
  // the same answer.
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
    // Typed text replaces only the description; the answer stays the id of the chosen option.
    if (!textFieldStr.empty()) answerDescription = textFieldStr;
  } else if (cellType == "OPEN_ENDED" || cellType == "Fill in the blank(OPEN_ENDED)" || cellType == "SCROLL BAR") {
    answerStr = textFieldStr;
    answerDescription = answerStr;
  } else if (cellType == "FREQUENCY") {
    if (!textFieldStr.empty() && !answerUnit.empty() && containsBlank(textFieldStr)) {
      // Every occurrence of the word taken from the text is removed, not just the one at that
      // position, before the unit is appended. Without a unit or a blank in the text, the answer
      // stays as it was.
      answerStr = removingEveryOccurrence(textFieldStr, wordAt(textFieldStr, 5)) + answerUnit;
      answerDescription = answerStr;
    }
  } else if (cellType == "TEXT_SELECTION" || cellType == "DURATION_SELECTION") {
    if (!textFieldStr.empty() && !answerUnit.empty()) {
      answerStr = valueWithUnit(textFieldStr, answerUnit);
      answerDescription = answerStr;
    }
  } else if (cellType == "DATE") {
    // For a date answerStr already holds the milliseconds from pickDate, so the description
    // carries them too, not the date text shown.
    if (!textFieldStr.empty()) answerDescription = answerStr;
  }
}

void MedicineQuestion::tapRow(std::size_t row) {
  recordTap(row);
  settle();
}

// Row 0 is the question itself, so row n stands for choices[n - 1]. In a text selection row 1
// takes the value and unit, so with three choices only rows 2 and 3 are recorded, as choices[1]
// and choices[2].
void MedicineQuestion::recordTap(std::size_t row) {
  if (row == 0 || !questType || row > choices.size()) return;
  const MedicineChoice& choice = choices[row - 1];
  const bool recorded = (questType == MedQuesTypes::Dichotomous && isSelectionEnabled != false) ||
                        (questType == MedQuesTypes::TextSelection && row >= 2) || questType == MedQuesTypes::MCQ;
  if (!recorded) return;
  answerStr = idText(choice);
  answerDescription = choice.choice.value_or("");
  if (questType == MedQuesTypes::TextSelection) {
    // The option replaces a value and unit given before it, on screen and in what is posted.
    screeningAnswer.clear();
    textFieldStr.clear();
    answerUnit.clear();
  }
  // Set only for a recorded tap; composeBody would otherwise post the answer without composing it.
  enteredThisVisit = true;
}

// Emptying the field counts as an entry and makes the question unanswered, unlike
// valueDidEndEditing, which keeps the earlier value.
bool MedicineQuestion::textDidEndEditing(const std::string& text) {
  textFieldStr = text;
  isAnswered = !text.empty();
  enteredThisVisit = true;
  return isAnswered;
}

// Returns false while no unit is picked, and nothing once there is one, leaving isAnswered as it
// stands. The text is kept only when both count and interval are given.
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
  // settle() takes a non-empty screeningAnswer as the sign of an answer, so the unit is put there
  // as well.
  screeningAnswer = unit;
  enteredThisVisit = true;
  settle();
}

void MedicineQuestion::pickDate(const std::string& dateText, const std::string& milliseconds) {
  textFieldStr = dateText;
  // Needed before settle(), which clears answerStr, and with it the milliseconds, when a date
  // question has no screeningAnswer.
  screeningAnswer = dateText;
  answerStr = milliseconds;
  enteredThisVisit = true;
  settle();
}

void MedicineQuestion::pickMedicine(const std::string& name, const std::string& medicineId) {
  answerDescription = name;
  screeningAnsDes = name;
  screeningAnswer = name;
  // A name typed by the participant is not in the catalogue.
  answerStr = medicineId.empty() ? "userAddedMedicine" : medicineId;
  enteredThisVisit = true;
  settle();
}

std::optional<MedQuesTypes> medicineRowType(const std::string& cellType) {
  // The scroll-bar question has no cell of its own; it is answered in a text field.
  if (cellType == "SCROLL BAR") return MedQuesTypes::OpenEnd;
  auto type = medQuesTypeFromString(cellType);
  // These two types have no answer row here; settle() turns the empty result into the question row
  // alone.
  if (type == MedQuesTypes::Quest || type == MedQuesTypes::Checkbox) return std::nullopt;
  return type;
}

bool MedicineQuestion::isChosen(const MedicineChoice& choice) const {
  const std::string id = idText(choice);
  // The current answer wins over the stored one: with "7" stored and "9" tapped, only the choice
  // with id 9 is chosen.
  return answerStr.empty() ? screeningAnswer == id : answerStr == id;
}

// Only ever raises isAnswered, never lowers it; applyStep and the editing methods reset it.
void MedicineQuestion::settle() {
  const std::optional<MedQuesTypes> type = medicineRowType(cellType);
  // Without choices the table has the question row only.
  questType = choices.empty() || !type ? MedQuesTypes::Quest : *type;
  if (questType == MedQuesTypes::Quest) return;
  const bool stored = !screeningAnswer.empty();
  switch (*questType) {
    case MedQuesTypes::TextSelection:
    case MedQuesTypes::Duration: {
      const bool duration = questType == MedQuesTypes::Duration;
      if (auto composed = valueRowAnswer(screeningAnswer, textFieldStr, answerUnit, !duration)) answerStr = *composed;
      if (stored) isAnswered = true;
      // Starts at row 2, past the value row.
      if (!duration) settleChoices(2);
      break;
    }
    case MedQuesTypes::MCQ:
    case MedQuesTypes::Dichotomous:
      settleChoices(1);
      break;
    case MedQuesTypes::OpenEnd:
      // Typed text waits in textFieldStr until composeAnswer copies it, so clearing answerStr here
      // does not lose it.
      answerStr = stored ? screeningAnswer : "";
      if (stored) isAnswered = true;
      break;
    case MedQuesTypes::Date:
      if (stored) isAnswered = true;
      else answerStr.clear();
      break;
    case MedQuesTypes::Search:
      if (stored) isAnswered = true;
      break;
    case MedQuesTypes::Frequency:
      if (frequencyRowAnswered(screeningAnswer, answerUnit)) isAnswered = true;
      if (!stored) answerStr.clear();
      break;
    default:
      break;
  }
}

void MedicineQuestion::settleChoices(std::size_t firstRow) {
  // The lower bound of 1 keeps row - 1 from wrapping around when firstRow is 0.
  for (std::size_t row = std::max<std::size_t>(firstRow, 1); row <= choices.size(); ++row) {
    const MedicineChoice& choice = choices[row - 1];
    if (!isChosen(choice)) continue;
    isAnswered = true;
    if (questType == MedQuesTypes::Dichotomous) {
      // Fills in the label of a stored id, so an untouched answer is posted with its description.
      // The loop does not stop at a match: if two choices share an id, the later label stays.
      answerStr = idText(choice);
      answerDescription = choice.choice.value_or("");
    }
  }
}

// Goes by the settled row type, not cellType, so a question without choices gets no list.
std::optional<std::string> MedicineQuestion::valueUnitListType() const {
  if (questType == MedQuesTypes::TextSelection) return "TEXT_SELECTION";
  if (questType == MedQuesTypes::Duration) return "DURATION_SELECTION";
  return std::nullopt;
}

}  // namespace app
