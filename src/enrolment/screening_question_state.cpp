/*
 * Holds one screening question and the answer being given to it, and turns that answer into row
 * looks and into the texts to post. `applyStep` installs a question and seeds the answer on
 * record, taps and edits then change it, and `compose` settles the final texts. `answerType`
 * steers nearly every step, so `cellType` and `choices` must be in place before an answer is
 * seeded. Check-box answers live in the choices' `isSelected` flags until `compose` writes them
 * out, while the other types keep theirs in the answer and field texts.
 */
#include "src/enrolment/screening_question_state.h"

#include <algorithm>
#include <sstream>

#include "src/components/survey_question_state.h"

namespace app {

namespace {

// The id texts named by a stored check-box answer.
std::vector<std::string> tickedIds(const std::string& storedChoice) {
  // "3,5" gives "3" and "5". Pieces are not trimmed, so they match only ids written exactly the
  // same way.
  std::vector<std::string> ids;
  std::istringstream pieces(storedChoice);
  for (std::string id; std::getline(pieces, id, ',');) ids.push_back(id);
  return ids;
}


// The number a slider or scale answer holds, kept within its control's range.
int numberShown(const std::string& answer, int largest) {
  try {
    // With a largest value of 100, "250" shows as 100 and "-4" as 0. Empty, non-numeric or
    // oversized text makes `stoi` throw and shows as 0.
    return std::clamp(std::stoi(answer), 0, largest);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

std::optional<QuesTypes> ScreeningQuestionState::answerType() const {
  const auto type = quesTypeFromString(cellType);
  // Without a type, the rows below the question look empty, taps do nothing and `isAnswered` stays
  // false.
  if (!type) return std::nullopt;
  switch (*type) {
    case QuesTypes::Dichotomous:
    case QuesTypes::Checkbox:
    case QuesTypes::OpenEnd:
    case QuesTypes::MCQ:
    case QuesTypes::Scroll:
    case QuesTypes::FillIn:
      return type;
    // A radio question is one pick among its choices, as a yes/no question is.
    case QuesTypes::Radio:
      // Folded here so that the other methods need no radio case of their own.
      return QuesTypes::Dichotomous;
    // A number picked on the surveys' step slider or ruler.
    case QuesTypes::Slider:
    case QuesTypes::Scale:
      return type;
    default:
      return std::nullopt;
  }
}

bool ScreeningQuestionState::isFreeTextQuestion() const {
  const auto type = answerType();
  return type == QuesTypes::OpenEnd || type == QuesTypes::Scroll || type == QuesTypes::FillIn;
}

bool ScreeningQuestionState::isNumberQuestion() const {
  const auto type = answerType();
  return type == QuesTypes::Slider || type == QuesTypes::Scale;
}

bool ScreeningQuestionState::applyStep(const QuesDataClass& step) {
  if (!step.choices) return false;
  const auto& question = step.screeningQuestions;
  // A kept answer still returns true, so the caller goes on to refresh the screen, while the
  // question, choices and index stay as they were.
  if (unsent.keepsAnswerFor(question ? question->id : std::nullopt)) return true;
  questListData = question ? question->screeningQuestionsDescription.value_or("") : "";
  choices = *step.choices;
  cellType = question ? question->questionType.value_or("") : "";
  indexQues = question ? question->indexValue.value_or(0) : 0;
  // Must come before seeding: `seedAnswer` returns early when nothing is on record, and the
  // previous question's answer would otherwise remain.
  clearAnswer();
  const auto& stored = step.screeningAnswers;
  seedAnswer(stored ? stored->answerChoice.value_or("") : "", stored ? stored->answerDescription.value_or("") : "");
  return true;
}

void ScreeningQuestionState::clearAnswer() {
  answerStr.clear();
  answerDescription.clear();
  textFieldStr.clear();
  isShowField = false;
  hasMovedValue = false;
}

void ScreeningQuestionState::seedAnswer(const std::string& storedChoice, const std::string& storedDescription) {
  // For a check-box question, the ticks that arrived with the choices then stand.
  if (storedChoice.empty()) return;
  const auto type = answerType();
  if (type == QuesTypes::Checkbox) {
    const auto ticked = tickedIds(storedChoice);
    for (Choice& choice : choices) {
      choice.isSelected = std::find(ticked.begin(), ticked.end(), choiceIdText(choice)) != ticked.end();
    }
    return;
  }
  answerStr = storedChoice;
  answerDescription = storedDescription;
  if (isFreeTextQuestion()) textFieldStr = storedChoice;
  // If the last choice has id 9 and label "Other", a stored "9" with "Other" opens an empty field,
  // while "9" with "Night work" opens it holding "Night work".
  if (type == QuesTypes::MCQ && !choices.empty() && choiceIdText(choices.back()) == storedChoice) {
    isShowField = true;
    // Picked without words, the answer is described by the choice's own label, which the field
    // does not show as if it had been typed; the label is still what goes out again.
    if (storedDescription != choices.back().choice.value_or("")) textFieldStr = storedDescription;
  }
}

std::size_t ScreeningQuestionState::rowCount() const {
  // A free-text or number question always offers its row, even when it arrives without a choice.
  if (isFreeTextQuestion() || isNumberQuestion()) return std::max<std::size_t>(choices.size(), 1) + 1;
  // Four multiple-choice options make 5 rows, or 6 while the free-text field shows.
  return choices.size() + 1 + (isShowField && answerType() == QuesTypes::MCQ ? 1 : 0);
}

ScreeningRowLook ScreeningQuestionState::rowLook(std::size_t row) const {
  if (row == 0) {
    return {ScreeningRowLook::Kind::question,
            indexQues != 0 ? std::to_string(indexQues) + ". " + questListData : questListData, false, ""};
  }
  const auto type = answerType();
  if (!type) return {};
  if (isFreeTextQuestion()) return {ScreeningRowLook::Kind::freeText, "", false, textFieldStr};
  if (type == QuesTypes::Slider) {
    return {ScreeningRowLook::Kind::slider, "", false, "", numberShown(answerStr, 10), hasMovedValue};
  }
  if (type == QuesTypes::Scale) return {ScreeningRowLook::Kind::scale, "", false, "", numberShown(answerStr, 100)};
  // This row lies one past the choices, so it has to be handled before the bounds check below,
  // which would answer with an empty row.
  if (type == QuesTypes::MCQ && row == freeTextRow()) {
    if (!isShowField) return {};
    return {ScreeningRowLook::Kind::freeText, "", false, textFieldStr};
  }
  if (row > choices.size()) return {};
  const Choice& choice = choices[row - 1];
  const std::string label = choice.choice.value_or("");
  if (type == QuesTypes::Checkbox) {
    return {ScreeningRowLook::Kind::checkbox, label, choice.isSelected, ""};
  }
  // The emptiness test keeps a choice with an empty id text from looking picked before anything is
  // chosen.
  return {ScreeningRowLook::Kind::choice, label, !answerStr.empty() && answerStr == choiceIdText(choice), ""};
}

void ScreeningQuestionState::tapRow(std::size_t row) {
  // Leaves out the question row and the free-text row. It also ensures there is at least one
  // choice for `choices.back()` below.
  if (row == 0 || row > choices.size()) return;
  const auto type = answerType();
  if (type == QuesTypes::Checkbox || type == QuesTypes::Dichotomous || type == QuesTypes::MCQ) unsent.changed();
  if (type == QuesTypes::Checkbox) {
    // The last choice ("none of these") excludes every other one.
    if (row == choices.size()) {
      for (Choice& choice : choices) choice.isSelected = false;
      // Tapping the last choice again leaves it ticked; only a tap on another choice clears it. Of
      // three choices, tapping the third leaves just that one, and tapping the first then ticks it
      // and clears the third.
      choices.back().isSelected = true;
    } else {
      choices[row - 1].isSelected = !choices[row - 1].isSelected;
      choices.back().isSelected = false;
    }
    return;
  }
  if (type != QuesTypes::Dichotomous && type != QuesTypes::MCQ) return;
  const Choice& choice = choices[row - 1];
  answerStr = choiceIdText(choice);
  answerDescription = choice.choice.value_or("");
  if (type != QuesTypes::MCQ) return;
  // The last choice asks for the participant's own words; another pick drops them.
  isShowField = row == choices.size();
  if (!isShowField) textFieldStr.clear();
}

void ScreeningQuestionState::textDidEndEditing(const std::string& text) {
  // Ending an edit without changing the text does not mark the answer as unsent.
  if (text != textFieldStr) unsent.changed();
  textFieldStr = text;
}

void ScreeningQuestionState::valueDidChange(const std::string& value) {
  // On a question without an answer, even a reported "0" differs from the empty text and counts as
  // a change.
  if (value != answerStr) unsent.changed();
  answerStr = answerDescription = value;
  hasMovedValue = true;
}

bool ScreeningQuestionState::isAnswered() const {
  const auto type = answerType();
  if (!type) return false;
  if (isFreeTextQuestion()) return !textFieldStr.empty();
  // The control always stands on a number, 0 before it moves.
  if (isNumberQuestion()) return true;
  if (type == QuesTypes::Checkbox) {
    return std::any_of(choices.begin(), choices.end(), [](const Choice& choice) { return choice.isSelected; });
  }
  // The pick must match a choice on offer: a stored id that is no longer among them leaves the
  // question unanswered.
  return std::any_of(choices.begin(), choices.end(),
                     [this](const Choice& choice) { return !answerStr.empty() && answerStr == choiceIdText(choice); });
}

ScreeningAnswerTexts ScreeningQuestionState::compose() {
  const auto type = answerType();
  if (type == QuesTypes::Checkbox) {
    // Rebuilt from the ticks on each call, so repeated calls do not append. Ids 3 and 5 give
    // "3,5", the form `tickedIds` splits again; with nothing ticked both texts are empty.
    answerStr.clear();
    answerDescription.clear();
    bool first = true;
    for (const Choice& choice : choices) {
      if (!choice.isSelected) continue;
      const char* separator = first ? "" : ",";
      answerStr += separator + choiceIdText(choice);
      answerDescription += separator + choice.choice.value_or("");
      first = false;
    }
  } else if (type == QuesTypes::MCQ) {
    // An empty field leaves the description from the tap or the record, so a pick without typed
    // words still goes out with its label.
    if (!textFieldStr.empty()) answerDescription = textFieldStr;
  } else if (isFreeTextQuestion()) {
    answerStr = textFieldStr;
    answerDescription = textFieldStr;
  } else if (isNumberQuestion() && answerStr.empty()) {
    // An unmoved control posts "0", matching `isAnswered`, which lets it through. `hasMovedValue`
    // stays false, so the slider row still looks untouched.
    answerStr = answerDescription = "0";
  }
  // Yes/no and radio questions reach this point unchanged, with the texts set by the tap or the
  // stored answer.
  return {answerStr, answerDescription};
}

}  // namespace app
