/*
 * Holds one questionnaire question and its answer, from the served step to the fields posted back.
 * applyStep loads the question, taps and edits change the answer, and composeBody builds the
 * request. Loads, row taps and unit or date picks end in settle, which rebuilds the row looks and
 * may also write answer fields; the text edits do not settle. enteredThisVisit decides whether
 * composeBody composes the answer anew or sends it as loading and settling left it.
 */
#include "src/questionnaires/med_history_question.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "src/base/date_helpers.h"
#include "src/base/session_store.h"
#include "src/questionnaires/answer_words.h"
#include "src/questionnaires/stored_answer_texts.h"

namespace app {

namespace {

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  // The comma goes before every part but the first, without a blank: "3" and "7" give "3,7".
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : ",") + parts[i];
  return text;
}

constexpr const char* kFillInTheBlank = "Fill in the blank(OPEN_ENDED)";
constexpr const char* kDateOfBirthQuestion = "Date of Birth";
constexpr const char* kCellPhoneQuestion = "Cell phone";

// Questions whose second-to-last choice ("none of these") excludes every other choice.
bool hasExclusiveNoneChoice(std::optional<std::int64_t> id) { return id && ((*id >= 22 && *id <= 26) || *id == 34); }

}  // namespace

bool MedHistoryQuestion::asksCellPhone() const { return questListData == kCellPhoneQuestion; }

bool MedHistoryQuestion::asksDateOfBirth() const { return questListData == kDateOfBirthQuestion; }

// A choice without an id reads as "0", the same key composeBody uses for a text whose index is
// outside the choices.
std::string MedHistoryQuestion::idText(const MedHistoryChoice& choice) { return std::to_string(choice.id.value_or(0)); }

void MedHistoryQuestion::applyStep(const MedHistorySurveyModel& step) {
  const std::optional<MedicalHistoryQuestions>& question = step.medicalHistoryQuestions;
  const std::optional<MedicalHistoryAnswers>& stored = step.medicalHistoryAnswers;
  if (enteredThisVisit) unsent.changed();
  // When the answer is kept, none of the step's fields are taken over; only settle runs, so what
  // was entered here is not replaced by the served answer.
  if (unsent.keepsAnswerFor(question ? question->id : std::nullopt)) return settle();
  questListData = question ? question->medicalHistoryQuestionsDescription.value_or("") : "";
  cellType = question ? question->questionType.value_or("") : "";
  questionId = question ? question->id : std::nullopt;
  indexQues = question ? question->indexValue.value_or(0) : 0;
  screeningAnswer = stored ? stored->answerDescription.value_or("") : "";
  choiceDescription = stored ? stored->choiceDescription.value_or("") : "";
  screeningId = stored ? stored->answerChoice.value_or("") : "";
  isLastQues = step.isLastQuestion;
  // Clearing this before the copies below makes the last question start with an empty description
  // and id, even when the step carries a stored answer.
  if (isLastQues == true) screeningAnswer.clear();
  if (step.choices && questionId == 32 && !step.choices->empty()) {
    // The back end serves question 32 again with new choices; the participant's ticks follow
    // the texts.
    std::vector<MedHistoryChoice> renewed = *step.choices;
    // At this point choices still holds the list from before this step, so the ticks must be
    // copied before it is replaced. Each ticked text marks only the first new choice with an equal
    // text.
    for (const MedHistoryChoice& old : choices) {
      if (!old.isSelected) continue;
      for (MedHistoryChoice& fresh : renewed) {
        if (fresh.choice == old.choice) {
          fresh.isSelected = true;
          break;
        }
      }
    }
    choices = std::move(renewed);
  } else if (step.choices) {
    choices = *step.choices;
  }
  answerDescription = screeningAnswer;
  answerID = screeningAnswer.empty() ? "" : screeningId;
  answerUnit.clear();
  textFieldStr.clear();
  isAnswered = false;
  mcqAns.clear();
  mcqAnsStr.clear();
  enteredDes.clear();
  enteredThisVisit = false;
  // This has to follow the clearing of enteredDes above, or the texts it puts there would be lost.
  // Multiple choice questions pick up their stored text in settleMultipleChoiceRow instead.
  if (cellType == "CHECKBOX" && !screeningAnswer.empty()) keepStoredOtherTexts();
  settle();
}

// The stored "other" texts stay with their choices, so a change to another choice posts them too.
void MedHistoryQuestion::keepStoredOtherTexts() {
  const std::map<std::string, std::string> stored = storedOtherTexts(choiceDescription);
  for (std::size_t index = 0; index < choices.size(); ++index) {
    const std::string id = idText(choices[index]);
    const auto text = stored.find(id);
    // Stored texts are keyed by choice id, enteredDes by position in choices. A text is taken over
    // only for a free-text choice whose id the stored answer lists.
    if (choices[index].freeText == true && text != stored.end() && isListedChoice(screeningId, id)) {
      enteredDes[index] = text->second;
    }
  }
}

TextParameters MedHistoryQuestion::composeBody(const std::string& studyId, const std::string& forward,
                                               const std::string& quesID) {
  std::string otherTexts;
  if (enteredThisVisit) {
    // Composing writes answerDescription and answerID, so building the body also changes the
    // question's state.
    composeAnswer();
    if (!enteredDes.empty() && (cellType == "CHECKBOX" || (cellType == "MULTIPLE_CHOICE" && !textFieldStr.empty()))) {
      nlohmann::json object = nlohmann::json::object();
      for (const auto& [index, text] : enteredDes) {
        // Positions turn back into ids here: a text "Pollen" kept at position 4, where the choice
        // has id 57, is posted as {"57":"Pollen"}.
        object[index < choices.size() ? idText(choices[index]) : "0"] = text;
      }
      otherTexts = object.dump();
    }
  } else {
    otherTexts = screeningAnswer.empty() ? "" : choiceDescription;
  }
  TextParameters body{{"answer", answerID},
                      {"studyId", studyId},
                      {"answerDescription", answerDescription},
                      {"forward", forward},
                      {"quesID", quesID}};
  // The key is left out altogether when there are no texts, rather than sent empty.
  if (!otherTexts.empty()) body["choiceDescString"] = otherTexts;
  return body;
}

void MedHistoryQuestion::composeAnswer() {
  // Only the check-box compositions write an id; a changed answer of any other type has none.
  answerID.clear();
  if (cellType == "CHECKBOX") return composeChosenChoices();
  if (cellType == "MULTIPLE_CHOICE") {
    // Typed text means the answer comes from the ticked choices, with their ids. Without it the
    // description recorded by the tap stands and the id stays empty.
    if (!textFieldStr.empty()) composeChosenChoices();
    return;
  }
  if (cellType == kFillInTheBlank || cellType == "OPEN_ENDED" || cellType == "CIGAR_FREQUENCY" ||
      cellType == "DRINK_FREQUENCY" || cellType == "NUMBER_PAD") {
    answerDescription = textFieldStr;
  } else if (cellType == "FREQUENCY") {
    if (!textFieldStr.empty() && !answerUnit.empty() && containsBlank(textFieldStr)) {
      answerDescription = removingEveryOccurrence(textFieldStr, wordAt(textFieldStr, 4)) + answerUnit;
    }
  } else if (cellType == "WEIGHT_SELECTION") {
    if (!textFieldStr.empty() && !answerUnit.empty()) answerDescription = valueWithUnit(textFieldStr, answerUnit);
  } else if (cellType == "DURATION_SELECTION") {
    if (!textFieldStr.empty()) {
      if (!answerUnit.empty()) answerDescription = valueWithUnit(textFieldStr, answerUnit);
    } else if (containsBlank(screeningAnswer)) {
      // A blank tells a complete stored duration from a bare unit, which pickUnit puts in the same
      // field. With nothing typed, only the complete one can serve as the answer.
      answerDescription = screeningAnswer;
    }
  } else if (cellType == "HEIGHT_SELECTION") {
    if (containsBlank(textFieldStr)) answerDescription = textFieldStr;
  }
}

void MedHistoryQuestion::composeChosenChoices() {
  mcqAns.clear();
  mcqAnsStr.clear();
  // Both lists are filled in the same pass, so ids and texts keep the same order. Nothing ticked
  // gives two empty texts.
  for (const MedHistoryChoice& choice : choices) {
    if (!choice.isSelected) continue;
    mcqAns.push_back(idText(choice));
    mcqAnsStr.push_back(choice.choice.value_or(""));
  }
  answerDescription = joined(mcqAnsStr);
  answerID = joined(mcqAns);
}

bool MedHistoryQuestion::isTicked(std::size_t index) const {
  return index < choices.size() && choices[index].isSelected;
}

std::optional<std::size_t> MedHistoryQuestion::secondToLastChoice() const {
  // The size is unsigned, so subtracting 2 from a shorter list would wrap round to a huge index.
  // Four choices give index 2.
  if (choices.size() < 2) return std::nullopt;
  return choices.size() - 2;
}

void MedHistoryQuestion::untickAll() {
  for (MedHistoryChoice& choice : choices) choice.isSelected = false;
}

void MedHistoryQuestion::tapRow(std::size_t row) {
  recordTap(row);
  settle();
}

void MedHistoryQuestion::recordTap(std::size_t row) {
  // Row 0 is the question itself, so row 3 is the choice at index 2 and the last valid row equals
  // the number of choices.
  if (row == 0 || !questType || row > choices.size()) return;
  const std::size_t index = row - 1;
  MedHistoryChoice& choice = choices[index];
  switch (*questType) {
    case MedHistQuesTypes::Checkbox:
      // While a stored answer is present, settleCheckboxRow sets every tick from it. It must go
      // before the tap is settled, or the tap would be undone.
      screeningAnswer.clear();
      tapCheckbox(index);
      break;
    case MedHistQuesTypes::Radio:
    case MedHistQuesTypes::Dichotomous:
      // Only the text is recorded; isMarked later finds the chosen row by comparing texts, and no
      // tick is set.
      answerDescription = choice.choice.value_or("");
      break;
    case MedHistQuesTypes::MCQ:
      // Clearing the stored ids keeps settleMultipleChoiceRow from bringing the stored "other"
      // text back and replacing the answer just tapped. The empty text field makes composeAnswer
      // keep the tapped description.
      if (choice.freeText == false) {
        answerDescription.clear();
        textFieldStr.clear();
        screeningId.clear();
        enteredDes.clear();
      }
      answerDescription = choice.choice.value_or("");
      if (questionId == 38) selectDisease = answerDescription;
      break;
    default:
      // Other types have no tappable answer, so a tap on them does not count as an entry.
      return;
  }
  enteredThisVisit = true;
}

void MedHistoryQuestion::tapCheckbox(std::size_t index) {
  MedHistoryChoice& choice = choices[index];
  const std::optional<std::size_t> none = secondToLastChoice();
  if (hasExclusiveNoneChoice(questionId) && none) {
    if (index == *none) {
      if (choice.isSelected) {
        choice.isSelected = false;
      } else {
        // The "none" choice stands alone, so ticking it also drops the texts kept for the others;
        // otherwise composeBody would still post them.
        untickAll();
        enteredDes.clear();
        choice.isSelected = true;
      }
      return;
    }
    choice.isSelected = !choice.isSelected;
    // With five choices the "none" choice is index 3, and a tap on index 1 unticks it whichever
    // way index 1 flips.
    choices[*none].isSelected = false;
    if (!choice.isSelected) {
      enteredDes.erase(index);
      textFieldStr.clear();
    }
    return;
  }
  choice.isSelected = !choice.isSelected;
  if (questionId == 36 && !choice.isSelected && choice.freeText == true) {
    enteredDes.erase(index);
    textFieldStr.clear();
  }
}

bool MedHistoryQuestion::textDidEndEditing(const std::string& text) {
  textFieldStr = text;
  // Emptying the field takes the answered state back; the return value tells the caller which way
  // it went.
  isAnswered = !text.empty();
  enteredThisVisit = true;
  return isAnswered;
}

std::optional<bool> MedHistoryQuestion::frequencyDidChange(const std::string& answer, const std::string& count) {
  enteredThisVisit = true;
  // Without a count the previous text is kept.
  if (!count.empty()) textFieldStr = answer;
  // With a unit picked, isAnswered is left alone and none is returned. Typing never sets it to
  // true here; that happens when pickUnit settles the row.
  if (!answerUnit.empty()) return std::nullopt;
  isAnswered = false;
  return false;
}

bool MedHistoryQuestion::heightDidChange(const std::string& answer, const std::string& feet,
                                         const std::string& inches) {
  enteredThisVisit = true;
  // A height needs both parts; with one missing, the earlier text stays but the question no longer
  // counts as answered.
  if (feet.empty() || inches.empty()) {
    isAnswered = false;
    return false;
  }
  textFieldStr = answer;
  isAnswered = true;
  return true;
}

std::optional<bool> MedHistoryQuestion::valueDidEndEditing(const std::string& text) {
  enteredThisVisit = true;
  // An emptied field keeps the value typed before it, and as with frequency the answered state
  // drops only while no unit is picked.
  if (!text.empty()) textFieldStr = text;
  if (!answerUnit.empty()) return std::nullopt;
  isAnswered = false;
  return false;
}

void MedHistoryQuestion::otherTextDidEndEditing(const std::string& text, std::size_t index) {
  enteredThisVisit = true;
  textFieldStr = text;
  if (text.empty()) {
    // For a ticked choice the empty text replaces the old one; for an unticked one enteredDes is
    // not touched.
    if (isTicked(index)) enteredDes[index] = "";
    return;
  }
  // Text typed beside an unticked choice is held as an empty entry, so the typed words are not
  // posted for it.
  enteredDes[index] = isTicked(index) ? text : "";
}

void MedHistoryQuestion::otherOptionTextDidEndEditing(const std::string& text, std::size_t index) {
  enteredThisVisit = true;
  textFieldStr = text;
  // Unlike otherTextDidEndEditing, this ignores the tick, and an empty text leaves the earlier
  // entry in place.
  if (!text.empty()) enteredDes[index] = text;
}

std::optional<bool> MedHistoryQuestion::selectOtherChoice(std::size_t index) {
  if (index >= choices.size()) return std::nullopt;
  enteredThisVisit = true;
  if (questionId == 32 || questionId == 33) {
    // The last choice of these two questions excludes the others.
    const std::size_t last = choices.size() - 1;
    if (index == last) {
      untickAll();
      choices[last].isSelected = true;
    } else {
      // With six choices, index 5 clears all the rest, while index 2 flips itself and clears index
      // 5. No answered state is reported for these questions.
      choices[index].isSelected = !choices[index].isSelected;
      choices[last].isSelected = false;
    }
    return std::nullopt;
  }
  choices[index].isSelected = true;
  const std::optional<std::size_t> none = secondToLastChoice();
  // Outside questions 34 and 36, picking a choice unticks the second-to-last one, unless that is
  // the one picked.
  if (questionId != 34 && questionId != 36 && none && *none != index) choices[*none].isSelected = false;
  isAnswered = true;
  return true;
}

std::optional<bool> MedHistoryQuestion::selectOptionWithText(std::size_t index) {
  if (questType != MedHistQuesTypes::MCQ) return std::nullopt;
  enteredThisVisit = true;
  if (index == 0 || index >= choices.size()) return std::nullopt;
  answerDescription = choices[index].choice.value_or("");
  // The tick is needed besides the description: once text is typed, composeAnswer builds the
  // answer and its id from ticked choices.
  choices[index].isSelected = true;
  const std::optional<std::size_t> none = secondToLastChoice();
  if (none && *none != index) choices[*none].isSelected = false;
  isAnswered = true;
  if (questionId == 38) selectDisease = answerDescription;
  return true;
}

void MedHistoryQuestion::pickUnit(const std::string& unit) {
  answerUnit = unit;
  // The unit stands in for a stored answer so that settleValueRow sees an answered row. With "70"
  // typed and "kg" picked, a weight row settles to "70 kg".
  screeningAnswer = unit;
  enteredThisVisit = true;
  settle();
}

void MedHistoryQuestion::pickDate(const std::string& dateText, const std::string& milliseconds) {
  textFieldStr = dateText;
  // A filled screeningAnswer keeps settleDateRow from clearing the milliseconds set next.
  // composeAnswer has no case for dates, so those milliseconds are what gets posted.
  screeningAnswer = dateText;
  answerDescription = milliseconds;
  enteredThisVisit = true;
  settle();
}

std::optional<std::string> MedHistoryQuestion::valueUnitListType() const {
  if (questType == MedHistQuesTypes::Weight_Selection) return "WEIGHT_SELECTION";
  if (questType == MedHistQuesTypes::Duration) return "DURATION_SELECTION";
  return std::nullopt;
}

std::optional<MedHistQuesTypes> MedHistoryQuestion::rowType(const std::string& cellType) {
  // This type text is matched by hand before the general lookup.
  if (cellType == kFillInTheBlank) return MedHistQuesTypes::OpenEnd;
  const std::optional<MedHistQuesTypes> type = medHistQuesTypeFromString(cellType);
  if (type == MedHistQuesTypes::Quest) return std::nullopt;
  return type;
}

bool MedHistoryQuestion::isMarked(const MedHistoryChoice& choice) const {
  if (!choice.choice) return false;
  // The current answer wins over the stored one: with "Yes" stored and "No" tapped, only "No" is
  // marked. The stored text counts only while the description is empty.
  if (!answerDescription.empty()) return answerDescription == *choice.choice;
  return !screeningAnswer.empty() && screeningAnswer == *choice.choice;
}

void MedHistoryQuestion::settle() {
  const std::optional<MedHistQuesTypes> type = rowType(cellType);
  // Without choices the table has the question row only; an unknown type repeats the question.
  questType = choices.empty() || !type ? MedHistQuesTypes::Quest : *type;
  rowLooks.assign(choices.size(), MedHistoryRowLook{});
  if (questType == MedHistQuesTypes::Quest) return;
  // Rows are settled from top to bottom, and types without choice rows repeat the same settling
  // for each entry. Apart from check boxes, settling only ever sets isAnswered to true, so
  // clearing it is left to applyStep and the edit methods.
  for (std::size_t index = 0; index < choices.size(); ++index) settleRow(index);
}

void MedHistoryQuestion::settleRow(std::size_t index) {
  switch (*questType) {
    case MedHistQuesTypes::Radio:
    case MedHistQuesTypes::Dichotomous:
      rowLooks[index].marked = isMarked(choices[index]);
      if (rowLooks[index].marked) isAnswered = true;
      break;
    case MedHistQuesTypes::MCQ:
      settleMultipleChoiceRow(index);
      break;
    case MedHistQuesTypes::Checkbox:
      settleCheckboxRow(index);
      break;
    case MedHistQuesTypes::Date:
      settleDateRow();
      break;
    case MedHistQuesTypes::Frequency:
    case MedHistQuesTypes::Height_Selection:
    case MedHistQuesTypes::Weight_Selection:
    case MedHistQuesTypes::Duration:
      settleValueRow();
      break;
    default:
      settleTextRow();
      break;
  }
}

// A row showing a stored "other" text makes the stored answer the answer, which changes the
// marks of the rows below it.
void MedHistoryQuestion::settleMultipleChoiceRow(std::size_t index) {
  const MedHistoryChoice& choice = choices[index];
  MedHistoryRowLook& look = rowLooks[index];
  look.marked = isMarked(choice);
  // A mark that comes only from screeningAnswer, with the description empty, does not turn the
  // field white.
  look.whiteField = look.marked && !answerDescription.empty();
  if (look.marked) isAnswered = true;
  if (choice.freeText != true) return;
  // Text typed for the chosen row takes precedence, and returning here keeps the stored text from
  // overwriting it.
  if (choice.choice == answerDescription && !textFieldStr.empty()) {
    look.field = MedHistoryRowLook::Field::typing;
    look.fieldText = textFieldStr;
    look.whiteField = true;
    return;
  }
  look.field = MedHistoryRowLook::Field::empty;
  const std::string id = idText(choice);
  const std::map<std::string, std::string> stored = storedOtherTexts(choiceDescription);
  const auto storedText = stored.find(id);
  if (!isListedChoice(screeningId, id) || storedText == stored.end()) return;
  look.field = MedHistoryRowLook::Field::stored;
  look.fieldText = storedText->second;
  look.whiteField = true;
  // The stored text becomes the typed one, so a later composeBody after a change finds it in both
  // textFieldStr and enteredDes.
  textFieldStr = storedText->second;
  if (!textFieldStr.empty()) enteredDes[index] = textFieldStr;
  answerDescription = screeningAnswer;
  isAnswered = true;
}

void MedHistoryQuestion::settleCheckboxRow(std::size_t index) {
  if (questType != MedHistQuesTypes::Checkbox || index >= choices.size()) return;
  MedHistoryChoice& choice = choices[index];
  const bool freeText = choice.freeText == true;
  if (screeningAnswer.empty()) {
    // The count covers all choices, so each row arrives at the same result, and unticking the last
    // one makes the question unanswered again.
    answerCount = std::count_if(choices.begin(), choices.end(), [](const MedHistoryChoice& each) { return each.isSelected; });
    // No "other" text was kept yet: the answer reads what was typed, as the empty field shows.
    if (freeText && enteredDes.empty()) answerDescription = textFieldStr;
  } else {
    // A stored answer ticks what it lists.
    answerCount = 1;
    const std::string id = idText(choice);
    choice.isSelected = isListedChoice(screeningId, id);
    if (choice.isSelected && freeText && storedOtherTexts(choiceDescription).contains(id)) {
      answerDescription = screeningAnswer;
    }
  }
  isAnswered = answerCount > 0;
}

void MedHistoryQuestion::settleTextRow() {
  const bool stored = !screeningAnswer.empty();
  switch (*questType) {
    case MedHistQuesTypes::Name:
      // Name and e-mail come from the session store and count as answered even when the store
      // holds nothing.
      answerDescription = Stored::userName.valueOr("");
      isAnswered = true;
      return;
    case MedHistQuesTypes::Email:
      answerDescription = Stored::emailID.valueOr("");
      isAnswered = true;
      return;
    case MedHistQuesTypes::Number_Pad:
      // A stored number takes the common path below. Without one, only the cell phone question is
      // filled in, and other number pads keep their description until composeAnswer reads the
      // typed text.
      if (stored) break;
      if (asksCellPhone()) {
        // The profile's phone answers the question.
        textFieldStr = Stored::phone.valueOr("");
        answerDescription = textFieldStr;
        isAnswered = true;
      }
      return;
    default:
      break;
  }
  if (stored) {
    answerDescription = screeningAnswer;
    isAnswered = true;
  } else {
    // The text the participant typed, kept from the cell's report.
    answerDescription = textFieldStr;
  }
}

void MedHistoryQuestion::settleDateRow() {
  // A stored or picked date is enough. The description is left as it is, because pickDate has
  // already put milliseconds there.
  if (!screeningAnswer.empty()) {
    isAnswered = true;
    return;
  }
  if (!asksDateOfBirth()) {
    // Nothing picked: the date field holds no text.
    answerDescription.clear();
    return;
  }
  // The profile's date of birth answers the question; one that does not read leaves it open.
  const std::string dateOfBirth = Stored::dateOfBirth.valueOr("");
  const std::optional<platform::Date> date = dateOfBirth.empty() ? std::nullopt : dateFromString(dateOfBirth);
  if (!date) return;
  textFieldStr = dateOfBirth;
  // Setting this sends the next settle through the first branch, so the profile's date is read
  // only once. enteredThisVisit stays unset, so composeBody posts the milliseconds below
  // unchanged.
  screeningAnswer = dateOfBirth;
  answerDescription = std::to_string(epochMilliseconds(*date));
  isAnswered = true;
}

void MedHistoryQuestion::settleValueRow() {
  const bool stored = !screeningAnswer.empty();
  switch (*questType) {
    case MedHistQuesTypes::Frequency:
      // The call also takes the unit out of a stored answer, so it has to run even when the
      // question is already answered.
      if (frequencyRowAnswered(screeningAnswer, answerUnit)) isAnswered = true;
      if (!stored) answerDescription.clear();
      break;
    case MedHistQuesTypes::Height_Selection:
      // A height without a stored answer is no answer yet; composeAnswer fills the description
      // from the typed text when the body is built.
      if (!stored) answerDescription.clear();
      else if (containsBlank(screeningAnswer)) isAnswered = true;
      break;
    default: {
      const bool weight = questType == MedHistQuesTypes::Weight_Selection;
      // For a stored "150 lbs" this takes "lbs" as the unit and returns none, so the description
      // keeps the stored text. Only weight insists on a unit.
      if (auto composed = valueRowAnswer(screeningAnswer, textFieldStr, answerUnit, weight)) {
        answerDescription = *composed;
      }
      if (stored) isAnswered = true;
      break;
    }
  }
}

}  // namespace app
