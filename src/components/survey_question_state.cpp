/*
 * Keeps the state of the survey question on screen and turns taps, typed text, slider steps and
 * scale values into one answer and its description. A step goes through applyStep first and
 * resetAnswer next, since the first leaves a flag that the second consumes. The answer on record
 * (screeningAnswer) is kept apart from the one being given (answerStr), and settle reconciles the
 * two after each change. The rows are drawn from rowLook, and compose gives the texts of the
 * answer as it then stands.
 */
#include "src/components/survey_question_state.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

namespace app {

namespace {

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";

// Always gives at least one piece: "1,3" gives "1" and "3", "3," gives "3" and an empty one, and
// empty text gives a single empty piece. For the last piece the count passed to substr runs past
// the end, which substr cuts to the rest of the text.
std::vector<std::string> splitAtComma(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    pieces.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return pieces;
    start = comma + 1;
  }
}

std::string joined(const std::vector<std::string>& pieces) {
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i) text += (i ? "," : "") + pieces[i];
  return text;
}

// A whole decimal number, or none.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters, so "12" gives 12 but "12a" gives none. Numbers too
  // large for 64 bits, a leading plus and empty text give none too; a leading minus is accepted.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// A choice without an id answers as "0", the same text an id of zero gives.
std::string choiceIdText(const Choice& choice) { return choice.id ? std::to_string(*choice.id) : "0"; }

// Returns whether the question was replaced. Only a step whose information is present but empty,
// and which has choices, counts as a question; another step leaves the question's fields as they
// were.
bool SurveyQuestionState::applyStep(const SurveyDataClass& step) {
  bool replaced = false;
  keepsUnsentAnswer_ = false;
  if (step.information && step.information->empty() && step.choices) {
    const auto& question = step.surveyQuestion;
    // An answer not yet sent for this same question outlives the step: neither the question nor
    // its record is overwritten, and resetAnswer is told through the flag to keep the answer.
    keepsUnsentAnswer_ = unsent.keepsAnswerFor(question ? question->id : std::nullopt);
    if (!keepsUnsentAnswer_) {
      questListData = question ? question->surveyQuestionDescription.value_or("") : "";
      choices = *step.choices;
      cellType = question ? question->questionType.value_or("") : "";
      questionId = question ? question->id : std::nullopt;
      screeningAnswer = step.surveyAnswer ? step.surveyAnswer->answerChoice.value_or("") : "";
      storedDescription = step.surveyAnswer ? step.surveyAnswer->answerDescription.value_or("") : "";
      // Remembered separately because a tap on a check box clears screeningAnswer, while compose
      // must still know there was a record.
      hadAnswerOnRecord = !screeningAnswer.empty();
      replaced = true;
    }
  }
  // The position is taken from each step, even where the question is kept.
  isLastQues = step.isLastQuestion;
  indexQues = step.surveyQuestion ? step.surveyQuestion->indexValue.value_or(0) : 0;
  return replaced;
}

void SurveyQuestionState::resetAnswer(bool questionReplaced) {
  // The flag is read and cleared at once, so it spares the answer for one reset only.
  if (std::exchange(keepsUnsentAnswer_, false)) return settle();
  // An information page leaves the question and empties its answer.
  unsent.sent();
  answerStr.clear();
  answerDescription.clear();
  textFieldStr.clear();
  isAnswered = false;
  answerCount = 0;
  hasRefusedText = false;
  hasMovedStep = false;
  // Must follow the clearing above, which would otherwise wipe what is taken from the record.
  if (questionReplaced && !screeningAnswer.empty()) takeAnswerOnRecord();
  settle();
}

void SurveyQuestionState::takeAnswerOnRecord() {
  switch (choiceType().value_or(QuesTypes::Quest)) {
    case QuesTypes::OpenEnd:
    case QuesTypes::Scroll:
    case QuesTypes::FillIn:
      // The field is filled as well because settle copies it over answerStr for text questions;
      // without this the answer on record would be lost there.
      textFieldStr = screeningAnswer;
      [[fallthrough]];
    case QuesTypes::Dichotomous:
    case QuesTypes::MCQ:
    case QuesTypes::Radio:
    case QuesTypes::Slider:
      answerStr = screeningAnswer;
      answerDescription = storedDescription;
      break;
    default:
      // Check boxes re-post from their ticks, the scale from its drawing.
      break;
  }
}

// Gives none for Quest, so callers handle only the types that have choices to answer.
std::optional<QuesTypes> SurveyQuestionState::choiceType() const {
  const auto type = quesTypeFromString(cellType);
  if (type == QuesTypes::Quest) return std::nullopt;
  return type;
}

bool SurveyQuestionState::isTextQuestion() const {
  const auto type = choiceType();
  return type == QuesTypes::OpenEnd || type == QuesTypes::Scroll || type == QuesTypes::FillIn;
}

bool SurveyQuestionState::isChosenChoice(const Choice& choice) const {
  const std::string id = choiceIdText(choice);
  // The record counts only until an answer is given: with "3" on record choice 3 is chosen, and
  // after a tap on choice 5 only 5 is.
  return (answerStr.empty() && !screeningAnswer.empty() && screeningAnswer == id) || answerStr == id;
}

// Questions with more choices than letters show the later ones without a letter.
std::string SurveyQuestionState::lettered(std::size_t index, const Choice& choice) const {
  const std::string text = choice.choice.value_or("");
  if (index >= kLetters.size()) return text;
  return std::string(1, kLetters[index]) + ". " + text;
}

void SurveyQuestionState::applyStoredTicks() {
  const auto pieces = splitAtComma(screeningAnswer);
  for (Choice& choice : choices) {
    // Each tick is overwritten, so choices not on record lose theirs. Whole pieces are compared:
    // "12" ticks choice 12 and not 1 or 2.
    choice.isSelected = std::find(pieces.begin(), pieces.end(), choiceIdText(choice)) != pieces.end();
  }
}

// Row 0 is the question and row n is choices[n - 1]. A row past the last choice gets a default
// look.
SurveyRowLook SurveyQuestionState::rowLook(std::size_t row) const {
  SurveyRowLook look;
  if (row == 0) {
    look.type = QuesTypes::Quest;
    look.text = questListData;
    return look;
  }
  if (row > choices.size()) return look;
  look.type = choiceType();
  if (!look.type) return look;
  const Choice& choice = choices[row - 1];
  look.text = choice.choice.value_or("");
  switch (*look.type) {
    case QuesTypes::Radio:
      look.text = lettered(row - 1, choice);
      [[fallthrough]];
    case QuesTypes::MCQ:
    case QuesTypes::Dichotomous:
      look.chosen = isChosenChoice(choice);
      break;
    case QuesTypes::Checkbox:
      look.chosen = choice.isSelected;
      look.text = lettered(row - 1, choice);
      break;
    case QuesTypes::OpenEnd:
    case QuesTypes::Scroll:
    case QuesTypes::FillIn:
      look.fieldText = textFieldStr;
      break;
    case QuesTypes::Slider: {
      const auto step = wholeNumber(answerStr);
      // Text that is no whole number, a negative one or one above kLargestStep shows step 0; it is
      // not pulled to the nearest end.
      look.stepIndex =
          step && *step >= 0 && *step <= static_cast<std::int64_t>(kLargestStep) ? static_cast<std::size_t>(*step) : 0;
      look.stepMoved = hasMovedStep;
      break;
    }
    case QuesTypes::Scale: {
      const auto value = wholeNumber(answerStr).value_or(0);
      // Unlike the slider, the scale pulls a value to the nearest end. The clamp is done in 64
      // bits, before the narrowing to int.
      look.rulerValue = static_cast<int>(std::clamp<std::int64_t>(value, 0, kLargestScaleValue));
      break;
    }
    case QuesTypes::Quest:
      break;
  }
  return look;
}

// Brings the answered state into line with the current answer, and for some types fills in the
// answer itself. Run it after the answer or ticks change; without a known type or any choices it
// does nothing.
void SurveyQuestionState::settle() {
  const auto type = choiceType();
  if (!type || choices.empty()) return;
  switch (*type) {
    case QuesTypes::Radio:
    case QuesTypes::MCQ:
    case QuesTypes::Dichotomous:
      if (std::any_of(choices.begin(), choices.end(), [this](const Choice& c) { return isChosenChoice(c); })) {
        isAnswered = true;
      }
      break;
    case QuesTypes::Checkbox:
      if (screeningAnswer.empty()) {
        answerCount = static_cast<std::size_t>(
            std::count_if(choices.begin(), choices.end(), [](const Choice& c) { return c.isSelected; }));
      } else {
        // Here 1 only means that some answer is on record; it is not the number of ticks.
        answerCount = 1;
        applyStoredTicks();
      }
      isAnswered = answerCount > 0;
      break;
    case QuesTypes::OpenEnd:
    case QuesTypes::Scroll:
    case QuesTypes::FillIn:
      answerStr = textFieldStr;
      if (!screeningAnswer.empty()) isAnswered = true;
      break;
    case QuesTypes::Slider:
      // An untouched slider already stands at an answer, "0", and so counts as answered.
      if (answerStr.empty()) answerStr = answerDescription = "0";
      isAnswered = true;
      break;
    case QuesTypes::Scale:
      // The scale's record enters here, as takeAnswerOnRecord leaves it out: with "40" on record
      // and no answer yet, the answer becomes "40".
      if (answerStr.empty()) answerStr = answerDescription = screeningAnswer.empty() ? "0" : screeningAnswer;
      isAnswered = true;
      break;
    case QuesTypes::Quest:
      break;
  }
}

// Returns true only for a tap on a choice of a Dichotomous question that is the last one and has
// index 1. The tap is recorded first so that settle sees the new choice.
bool SurveyQuestionState::tapRow(std::size_t row) {
  const bool bloodDrawCheck = recordTap(row);
  settle();
  return bloodDrawCheck;
}

bool SurveyQuestionState::recordTap(std::size_t row) {
  if (row == 0 || row > choices.size()) return false;
  const auto type = choiceType();
  if (!type) return false;
  Choice& choice = choices[row - 1];
  if (*type == QuesTypes::Checkbox || *type == QuesTypes::Radio || *type == QuesTypes::MCQ ||
      *type == QuesTypes::Dichotomous) {
    unsent.changed();
  }
  switch (*type) {
    case QuesTypes::Checkbox:
      // The answer on record gives way to the ticks as drawn, so the participant can change it.
      if (!screeningAnswer.empty()) {
        // The ticks must be copied before the record is cleared. With "1,3" on record, a tap on
        // choice 3 ticks both, empties the record, then unticks 3 and leaves only 1; settle then
        // counts the ticks instead of restoring the record.
        applyStoredTicks();
        screeningAnswer.clear();
      }
      choice.isSelected = !choice.isSelected;
      return false;
    case QuesTypes::Radio:
    case QuesTypes::MCQ:
    case QuesTypes::Dichotomous:
      answerStr = choiceIdText(choice);
      answerDescription = choice.choice.value_or("");
      return *type == QuesTypes::Dichotomous && isLastQues == true && indexQues == 1;
    default:
      // A tap on the slider's card picks no step: the answer stays the one its thumb shows.
      return false;
  }
}

void SurveyQuestionState::textDidEndEditing(const std::string& text) {
  // Compared before the field is overwritten, so ending an edit with the same text does not mark
  // the answer as changed.
  if (text != textFieldStr) unsent.changed();
  textFieldStr = text;
  hasRefusedText = false;
  if (!text.empty()) isAnswered = true;
  settle();
}

namespace {

// "-" followed by decimal digits only.
bool isNegativeWholeNumber(const std::string& text) {
  return text.size() > 1 && text.front() == '-' &&
         std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

// Stores the step and returns false only for "0". So "4" and "0" are both kept as answers and both
// set hasMovedStep, but only "4" returns true.
bool SurveyQuestionState::stepDidChange(const std::string& value) {
  if (value != answerStr) unsent.changed();
  answerStr = answerDescription = value;
  settle();
  hasMovedStep = true;
  // False only for a minus followed by digits, such as "-3"; compose sets it back to false.
  isSliderMoved = !isNegativeWholeNumber(value);
  if (value == "0") return false;
  if (!value.empty()) isAnswered = true;
  return true;
}

void SurveyQuestionState::scaleValueDidChange(const std::string& value) {
  if (value != answerStr) unsent.changed();
  answerStr = answerDescription = value;
  isAnswered = true;
  settle();
}

SurveyAnswerTexts SurveyQuestionState::compose() {
  auto [answer, description] = composeTexts();
  // True where a record existed and nothing is left of it, as when both ticks of "1,3" are taken
  // off. Worked out before the return moves the answer away.
  const bool emptied = hadAnswerOnRecord && answer.empty();
  return {std::move(answer), std::move(description), emptied};
}

std::pair<std::string, std::string> SurveyQuestionState::composeTexts() {
  isSliderMoved = false;
  if (cellType == toString(QuesTypes::Checkbox)) {
    // While the record has not been touched, the ticks are taken from it again, so composing gives
    // back the recorded choices.
    if (!screeningAnswer.empty()) applyStoredTicks();
    std::vector<std::string> ids, texts;
    for (const Choice& choice : choices) {
      if (!choice.isSelected) continue;
      ids.push_back(choiceIdText(choice));
      texts.push_back(choice.choice.value_or(""));
    }
    // Ids and texts keep the order of the choices: ticked choices 1 "Mild" and 3 "Severe" give
    // "1,3" and "Mild,Severe".
    answerStr = joined(ids);
    answerDescription = joined(texts);
    return {answerStr, answerDescription};
  }
  if (cellType == toString(QuesTypes::MCQ)) {
    // Typed text takes the place of the choice's own words in the description, while the answer
    // stays the choice's id.
    return {answerStr, textFieldStr.empty() ? answerDescription : textFieldStr};
  }
  if (isTextQuestion()) {
    // A text question has no id to send, so the typed text serves as both answer and description.
    answerStr = answerDescription = textFieldStr;
  }
  return {answerStr, answerDescription};
}

}  // namespace app
