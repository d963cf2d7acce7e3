#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/network/http_task.h"
#include "src/network/records/med_history_survey_data_model.h"
#include "src/questionnaires/questionnaire_types.h"
#include "src/components/unsent_answer.h"

namespace app {

// How a multiple-choice row shows the answer, as the last settle left it. The rows are settled in
// order and a row can change what the rows below it show, so the look is kept, not recomputed.
struct MedHistoryRowLook {
  // The choice is marked (radio, dichotomous, multiple choice).
  bool marked = false;
  // The text of the row's field is white.
  bool whiteField = false;
  // The row's free-text field: hidden (no free text), emptied, holding the text the participant
  // is typing (which takes the focus back), or showing a stored "other" text.
  enum class Field { hidden, empty, typing, stored };
  Field field = Field::hidden;
  std::string fieldText;
};

// The medical-history question on screen and the answer being built for it, without any view:
// the reply, the taps, the cells' reports and the pickers change it, `settle` brings what follows
// from the answer in line, and the composition turns it into the body of the next step.
class MedHistoryQuestion {
 public:
  // Takes the question of a decoded step and starts a new answer. A question shown again
  // starts from its stored answer, so moving on without a change posts that answer again; but the
  // question on screen shown again while the participant's answer to it is unsent keeps that
  // answer (see `UnsentAnswer`).
  void applyStep(const MedHistorySurveyModel& step);
  // A step carrying the answer on screen was answered.
  void answerSent() {
    enteredThisVisit = false;
    unsent.sent();
  }

  // The step body: the composed answer, the study, the direction and the question number.
  TextParameters composeBody(const std::string& studyId, const std::string& forward, const std::string& quesID);

  // A tap on row `row` (row 0 is the question); the answer settles.
  void tapRow(std::size_t row);

  // The cells' reports. Those that answer a value tell whether Next may be used now; none leaves
  // the button as it is.
  bool textDidEndEditing(const std::string& text);
  std::optional<bool> frequencyDidChange(const std::string& answer, const std::string& count);
  bool heightDidChange(const std::string& answer, const std::string& feet, const std::string& inches);
  std::optional<bool> valueDidEndEditing(const std::string& text);
  void otherTextDidEndEditing(const std::string& text, std::size_t index);
  void otherOptionTextDidEndEditing(const std::string& text, std::size_t index);
  std::optional<bool> selectOtherChoice(std::size_t index);
  std::optional<bool> selectOptionWithText(std::size_t index);

  // The screen's pickers; the answer settles.
  void pickUnit(const std::string& unit);
  void pickDate(const std::string& dateText, const std::string& milliseconds);

  // The type the unit picker is asked for by a value row: "WEIGHT_SELECTION",
  // "DURATION_SELECTION" or none.
  std::optional<std::string> valueUnitListType() const;
  // The profile questions answered from the account: "Cell phone" and "Date of Birth".
  bool asksCellPhone() const;
  bool asksDateOfBirth() const;
  // Whether the choice at `index` exists and is ticked.
  bool isTicked(std::size_t index) const;
  // The index of the second-to-last choice, the "none of these" of most check-box questions.
  std::optional<std::size_t> secondToLastChoice() const;
  // The decimal id text of a choice, "0" without an id.
  static std::string idText(const MedHistoryChoice& choice);
  // The answer rows' type of the question type text; none for an unknown text.
  static std::optional<MedHistQuesTypes> rowType(const std::string& cellType);
  // Whether the choice of a question that marks one choice is the one answered (picked, or stored).
  bool isMarked(const MedHistoryChoice& choice) const;
  // What a text row shows: the text typed on this visit, which is what goes out, else the stored
  // answer.
  const std::string& shownText() const {
    return enteredThisVisit || screeningAnswer.empty() ? textFieldStr : screeningAnswer;
  }

  // Brings what follows from the answer in line with it, row after row in table order: the row
  // type, the answered flag, the marks and fields of the choices, the ticks and "other" texts
  // of a stored check-box answer, a stored unit, and the answers the profile gives (name, email,
  // cell phone, date of birth). Run after a step, a tap, a pick or a failed send.
  void settle();
  // The same for the one check-box row at `index` only, which a typed "other" text asks for.
  void settleCheckboxRow(std::size_t index);

  std::int64_t answerCount = 0;
  std::string questListData;
  // The type of the answer rows: Quest while the question has no answer row or no known type.
  std::optional<MedHistQuesTypes> questType;
  std::string cellType;
  std::vector<MedHistoryChoice> choices;
  std::optional<std::int64_t> questionId;
  std::string answerDescription;
  std::vector<std::string> mcqAns;
  std::vector<std::string> mcqAnsStr;
  std::string screeningAnswer;
  std::string textFieldStr;
  std::optional<bool> isLastQues;
  std::string answerUnit;
  bool isAnswered = false;
  std::int64_t indexQues = 0;
  std::string answerID;
  std::string choiceDescription;
  // Typed "other" texts by choice index.
  std::map<std::size_t, std::string> enteredDes;
  std::string screeningId;
  // The multiple-choice answer to question 38, shown with question 39; kept across questions.
  std::string selectDisease;
  // The participant changed the answer on this visit; until then the stored answer is posted.
  bool enteredThisVisit = false;
  // The looks of the multiple-choice rows by choice index (radio and dichotomous rows: the marks).
  std::vector<MedHistoryRowLook> rowLooks;
  UnsentAnswer unsent;

 private:
  void composeAnswer();
  void composeChosenChoices();
  void keepStoredOtherTexts();
  void recordTap(std::size_t row);
  void tapCheckbox(std::size_t index);
  void untickAll();
  void settleRow(std::size_t index);
  void settleMultipleChoiceRow(std::size_t index);
  void settleTextRow();
  void settleValueRow();
  void settleDateRow();
};

}  // namespace app
