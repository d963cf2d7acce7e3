#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/network/http_task.h"
#include "src/network/records/medication_survey_data_model.h"
#include "src/questionnaires/questionnaire_types.h"

namespace app {

// The answer rows' type of a question type text; none for a question without answer rows.
std::optional<MedQuesTypes> medicineRowType(const std::string& cellType);

// The medication-usage question on screen and the answer being built for it, without any view.
class MedicineQuestion {
 public:
  // Takes the question of a decoded step and starts a new answer from the stored one, so a
  // question shown again and left unchanged posts its stored answer.
  void applyStep(const MedicationSurveyModel& step);

  // The step body; `questionCondition` only for the medication-type road.
  TextParameters composeBody(const std::string& taskId, const std::string& studyId, const std::string& forward,
                             const std::string& medicationId, const std::optional<std::string>& questionCondition);

  // A tap on row `row` (row 0 is the question).
  void tapRow(std::size_t row);

  // The cells' reports; each tells whether Next may be used now, or none to leave it as it is.
  bool textDidEndEditing(const std::string& text);
  std::optional<bool> frequencyDidChange(const std::string& answer, const std::string& count,
                                         const std::string& interval);
  std::optional<bool> valueDidEndEditing(const std::string& text);

  // The screen's pickers and the medicine search.
  void pickUnit(const std::string& unit);
  void pickDate(const std::string& dateText, const std::string& milliseconds);
  void pickMedicine(const std::string& name, const std::string& medicineId);

  // The unit list a value row asks for: "TEXT_SELECTION", "DURATION_SELECTION" or none.
  std::optional<std::string> valueUnitListType() const;
  static std::string idText(const MedicineChoice& choice);
  // The choice is the one answered (picked on this visit, or stored).
  bool isChosen(const MedicineChoice& choice) const;
  // What a text row shows: the text typed on this visit, which is what goes out, else the stored
  // answer.
  const std::string& shownText() const {
    return enteredThisVisit || screeningAnswer.empty() ? textFieldStr : screeningAnswer;
  }

  // Brings what follows from the answer in line with it: the row type, the answered flag, a
  // stored unit and the stored choice. Run after a step, a tap, a pick or a failed send.
  void settle();

  std::string questListData;
  // The type of the answer rows: Quest while the question has no answer row or no answer type.
  std::optional<MedQuesTypes> questType;
  std::string cellType;
  std::vector<MedicineChoice> choices;
  std::optional<std::int64_t> questionId;
  std::string answerStr;
  std::string screeningAnswer;
  std::string textFieldStr;
  std::optional<bool> isLastQues;
  std::optional<bool> isSelectionEnabled;
  std::string answerDescription;
  std::string answerUnit;
  bool isAnswered = false;
  std::int64_t indexQues = 0;
  std::string screeningAnsDes;
  std::string supplementID;
  // The participant changed the answer on this visit; until then the stored answer is posted.
  bool enteredThisVisit = false;

 private:
  void composeAnswer();
  void recordTap(std::size_t row);
  void settleChoices(std::size_t firstRow);
};

}  // namespace app
