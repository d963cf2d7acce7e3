// How the medical-history engine draws the rows of its question table: which cell each row
// gets, and how a stored answer and the participant's profile values are shown again.

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/foundation/run_loop.h"
#include "src/base/date_helpers.h"
#include "src/base/palette.h"
#include "src/base/session_store.h"
#include "src/components/ques_table_view_cell.h"
#include "src/components/medicine_filter.h"
#include "src/base/milliseconds.h"
#include "src/questionnaires/answer_words.h"
#include "src/questionnaires/med_history_survey_view_model.h"
#include "src/questionnaires/questionnaire_rows.h"
#include "src/questionnaires/stored_answer_texts.h"
#include "src/components/checkbox_table_view_cell.h"
#include "src/components/dichotomous_table_view_cell.h"
#include "src/components/ques_image_table_view_cell.h"

namespace app {

using platform::CGFloat;
using platform::IndexPath;
using platform::UITableView;
using platform::UITableViewCell;

namespace {

// Shown in open-ended rows whose question text does not mention an address, and set on the shared
// cell before any type's own changes.
constexpr const char* kFillInPlaceholder = "Fill in the blank";
constexpr const char* kAddressPlaceholder = "Number and Street, Unit/Apartment #, City, State, Zip Code";
// Compared with the whole question text in drawDate, so a question worded or spelled differently
// is drawn as an ordinary date.
constexpr const char* kDateOfBirthQuestion = "Date of Birth";
constexpr CGFloat kChoiceRowHeight = 64;
constexpr CGFloat kAnswerRowHeight = 80;
// A floor, not a fixed height: heightForRowAt takes the larger of this and the measured text for
// question 33, so a text measuring 100 gets 140 and one measuring 200 keeps 200.
constexpr CGFloat kPictureRowHeight = 140;

}  // namespace

// Sets questType again for the row being drawn, then lets questionCell or answerCell build the
// cell. Row 0 sets Quest and later rows set the answer type, so the field tells what was drawn
// last. The drawing helpers also write back into question (answered flag, answer text, ticks), so
// a redraw changes the state of the answer and not just the views.
std::shared_ptr<UITableViewCell> MedHistorySurveyViewModel::cellForRowAt(UITableView& table, IndexPath indexPath) {
  if (indexPath.row == 0) {
    question.questType = MedHistQuesTypes::Quest;
  } else if (auto type = medHistQuesTypeFromString(question.cellType); type && type != MedHistQuesTypes::Quest) {
    question.questType = type;
  } else if (question.cellType == "Fill in the blank(OPEN_ENDED)") {
    // Tested when the lookup gives no type, or Quest. Any other such text leaves questType as it
    // was, so an answer row drawn after row 0 is drawn as a question too.
    question.questType = MedHistQuesTypes::OpenEnd;
  }
  std::shared_ptr<UITableViewCell> cell;
  if (question.questType == MedHistQuesTypes::Quest) {
    cell = questionCell(table, indexPath);
  } else if (question.questType) {
    cell = answerCell(table, indexPath);
  }
  // The helpers return null when a cell cannot be dequeued, when indexQues is 0 or when a row lies
  // past the choices. A plain cell then stands in, because the lines below dereference the
  // pointer.
  if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, std::nullopt);
  // Must follow the drawing, because the helpers set isAnswered while they fill the cell. It runs
  // for each row, so Next follows the state left by the row drawn last.
  if (auto screen = delegate.lock()) screen->setNextButtonEnabled(question.isAnswered);
  cell->selectionStyle = UITableViewCell::SelectionStyle::none;
  return cell;
}

std::shared_ptr<UITableViewCell> MedHistorySurveyViewModel::questionCell(UITableView& table, IndexPath indexPath) {
  if (question.indexQues == 0) return nullptr;
  // The same id picks the picture cell here and the minimum height in heightForRowAt, so the two
  // tests must change together.
  if (question.questionId == 33) {
    auto cell = table.dequeueReusableCell<QuesImageTableViewCell>(QuesImageTableViewCell::identifier, indexPath);
    if (cell) cell->questLbl->setText(question.questListData);
    return cell;
  }
  auto cell = table.dequeueReusableCell<QuesTableViewCell>(QuesTableViewCell::identifier, indexPath);
  if (!cell) return nullptr;
  // Question 39 asks about the condition chosen at question 38.
  const std::string text = question.questionId == 39 ? question.questListData + "  \n" + question.selectDisease + " "
                                                     : question.questListData;
  if (auto label = cell->questLbl.lock()) label->setText(text);
  return cell;
}

// The current answer outranks the stored one: with "Yes" stored and "No" in answerDescription,
// "No" is marked and "Yes" is not. The match is on the exact choice text, not on an id, and a
// choice without text is not marked.
bool MedHistorySurveyViewModel::isMarked(const MedHistoryChoice& choice) const {
  if (!choice.choice) return false;
  if (!question.answerDescription.empty()) return question.answerDescription == *choice.choice;
  return !question.screeningAnswer.empty() && question.screeningAnswer == *choice.choice;
}

// Needs questType to hold a value, which cellForRowAt checks before calling. A type without a case
// here falls to textCell.
std::shared_ptr<UITableViewCell> MedHistorySurveyViewModel::answerCell(UITableView& table, IndexPath indexPath) {
  switch (*question.questType) {
    case MedHistQuesTypes::Radio:
    case MedHistQuesTypes::Dichotomous:
    case MedHistQuesTypes::MCQ:
    case MedHistQuesTypes::Checkbox:
      return choiceCell(table, indexPath);
    case MedHistQuesTypes::Date:
    case MedHistQuesTypes::Frequency:
    case MedHistQuesTypes::Height_Selection:
    case MedHistQuesTypes::Weight_Selection:
    case MedHistQuesTypes::Duration:
      return valueCell(table, indexPath);
    default:
      return textCell(table, indexPath);
  }
}

std::shared_ptr<UITableViewCell> MedHistorySurveyViewModel::choiceCell(UITableView& table, IndexPath indexPath) {
  // Row 1 is choice 0. Row 0 does not arrive here, since cellForRowAt has set it to Quest, so the
  // subtraction stays at zero or above.
  const std::size_t index = static_cast<std::size_t>(indexPath.row - 1);
  if (index >= question.choices.size()) return nullptr;
  const MedHistoryChoice& choice = question.choices[index];
  const bool marked = isMarked(choice);
  switch (*question.questType) {
    case MedHistQuesTypes::Radio: {
      auto cell = table.dequeueReusableCell<CheckboxTableViewCell>(CheckboxTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      cell->selectOptionBtn->setImage(platform::UIImage::named(marked ? "selectedradio" : "radio"));
      cell->optionLbl->setText(choice.choice.value_or(""));
      // Raised for a marked row but not lowered for an unmarked one; otherwise a later unmarked
      // choice would undo the answer found in an earlier row and switch Next off.
      if (marked) question.isAnswered = true;
      return cell;
    }
    case MedHistQuesTypes::Dichotomous: {
      auto cell = table.dequeueReusableCell<DichotomousTableViewCell>(DichotomousTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      cell->ansLbl->setText(choice.choice);
      cell->ansLbl->setTextColor(marked ? platform::UIColor::white() : platform::UIColor::black());
      cell->ansView->setBackgroundColor(marked ? appCyan() : appLightGray());
      if (marked) question.isAnswered = true;
      return cell;
    }
    case MedHistQuesTypes::MCQ: {
      auto cell = table.dequeueReusableCell<DichotomousFreeTextTableViewCell>(
          DichotomousFreeTextTableViewCell::identifier, indexPath);
      if (cell) drawMultipleChoice(*cell, index);
      return cell;
    }
    // answerCell sends four types here and three have their own case, so this default is the
    // check-box row.
    default: {
      auto cell = table.dequeueReusableCell<FreeTextCheckboxTableViewCell>(FreeTextCheckboxTableViewCell::identifier,
                                                                           indexPath);
      if (cell) drawCheckbox(*cell, index);
      return cell;
    }
  }
}

// Leaves the free-text field hidden, holding the text being typed, emptied, or showing the stored
// "other" text. The order of the tests matters: typed text is tried first and returns, so the
// stored text cannot replace it during a redraw.
void MedHistorySurveyViewModel::drawMultipleChoice(DichotomousFreeTextTableViewCell& cell, std::size_t index) {
  const MedHistoryChoice& choice = question.choices[index];
  const bool marked = isMarked(choice);
  cell.optionLbl->setText(choice.choice);
  cell.optionLbl->setTextColor(marked ? platform::UIColor::white() : platform::UIColor::black());
  cell.mainView->setBackgroundColor(marked ? appCyan() : appLightGray());
  if (marked && !question.answerDescription.empty()) cell.blankTextField->textColor = platform::UIColor::white();
  if (marked) question.isAnswered = true;
  // An absent freeText counts as no free text. Height and visibility are set on both paths,
  // because a reused cell keeps what its last row left.
  if (choice.freeText != true) {
    cell.blankFieldHeight->setConstant(0);
    cell.blankTextField->setHidden(true);
    return;
  }
  cell.delegate = std::static_pointer_cast<DichotomousFreeTextTableViewCellDelegate>(shared_from_this());
  cell.index = index;
  cell.blankFieldHeight->setConstant(FreeTextChoiceCell::kShownFieldHeight);
  cell.blankTextField->setHidden(false);
  // Takes this row as the one being typed into when its text equals the current answer and some
  // text is held. textFieldStr is one string for the whole question, so without the first test the
  // text would appear in other free-text rows too.
  if (choice.choice == question.answerDescription && !question.textFieldStr.empty()) {
    // The participant is typing into this row: the field keeps the focus across redraws.
    setFieldText(*cell.blankTextField, question.textFieldStr);
    std::weak_ptr<platform::UITextField> field = cell.blankTextField;
    // Focus is requested from the main loop's queue, after this draw has handed the cell back. The
    // weak pointer covers a field released in the meantime.
    platform::RunLoop::main().post([field] {
      platform::UIView::animate(0, 0, 0, [&field] {
        if (auto alive = field.lock()) alive->becomeFirstResponder();
      });
    });
    cell.blankTextField->textColor = platform::UIColor::white();
    cell.isOtherTxtField = true;
    return;
  }
  setFieldText(*cell.blankTextField, "");
  cell.isOtherTxtField = false;
  const std::string id = MedHistoryQuestion::idText(choice);
  const std::map<std::string, std::string> stored = storedOtherTexts(question.choiceDescription);
  const auto storedText = stored.find(id);
  // Two records have to agree: screeningId must list the choice's id, and choiceDescription must
  // hold a text for that id. If either is lacking, the field stays empty and the answer is left
  // alone.
  if (!isListedChoice(question.screeningId, id) || storedText == stored.end()) return;
  cell.showOtherTextField(storedText->second);
  question.textFieldStr = storedText->second;
  // Files the stored text under the choice index, beside the typed ones. The check avoids an entry
  // without text.
  if (!question.textFieldStr.empty()) question.enteredDes[index] = question.textFieldStr;
  cell.blankTextField->textColor = platform::UIColor::white();
  // Makes the stored answer the current one, so isMarked goes by answerDescription for the rows
  // drawn after this.
  question.answerDescription = question.screeningAnswer;
  question.isAnswered = true;
  cell.isOtherTxtField = true;
}

// The tick has two sources. Without a stored answer, isSelected is drawn as it stands; with one,
// it is overwritten from screeningId on each draw, so a tick that differs from the stored list
// does not last while screeningAnswer is filled.
void MedHistorySurveyViewModel::drawCheckbox(FreeTextCheckboxTableViewCell& cell, std::size_t index) {
  MedHistoryChoice& choice = question.choices[index];
  const bool freeText = choice.freeText == true;
  cell.blankFieldHeight->setConstant(freeText ? FreeTextChoiceCell::kShownFieldHeight : 0);
  cell.blankTextField->setHidden(!freeText);
  // The check-box images are drawn white; a navy tile keeps them visible.
  cell.selectOptionBtn->setBackgroundColor(appNavy());
  if (freeText) {
    cell.delegate = std::static_pointer_cast<TextCheckboxTableViewCellDelegate>(shared_from_this());
    cell.index = index;
  }
  if (question.screeningAnswer.empty()) {
    // Counts the ticks of the whole question, not of this row, so the total does not depend on
    // which row is drawn: two ticks among five choices give 2.
    question.answerCount = std::count_if(question.choices.begin(), question.choices.end(),
                                         [](const MedHistoryChoice& each) { return each.isSelected; });
    if (freeText) {
      if (question.enteredDes.empty()) {
        setFieldText(*cell.blankTextField, "");
        question.answerDescription = cell.textFieldStr;
      } else {
        // Uses find rather than operator[], which would insert an empty text for a choice nothing
        // was typed into.
        const auto entered = question.enteredDes.find(index);
        setFieldText(*cell.blankTextField, entered == question.enteredDes.end() ? "" : entered->second);
      }
    }
  } else {
    // Stands for "there is a stored answer", not for the number of ticks: three stored choices
    // still give 1, which is enough for the test for more than zero below.
    question.answerCount = 1;
    const std::string id = MedHistoryQuestion::idText(choice);
    choice.isSelected = isListedChoice(question.screeningId, id);
    if (choice.isSelected && freeText) {
      const std::map<std::string, std::string> stored = storedOtherTexts(question.choiceDescription);
      if (const auto storedText = stored.find(id); storedText != stored.end()) {
        cell.showOtherTextField(storedText->second);
        question.answerDescription = question.screeningAnswer;
        question.isAnswered = true;
      }
    }
  }
  cell.selectOptionBtn->setImage(platform::UIImage::named(choice.isSelected ? "checkbox_checked" : "checkbox"));
  // Settles the flag in both directions, unlike the radio and dichotomous rows: unticking the last
  // choice brings the count to 0 and so switches Next off.
  question.isAnswered = question.answerCount > 0;
  cell.optionLbl->setText(choice.choice.value_or(""));
}

// Draws the rows that hold a single text. Cigarettes and drinks use a cell with a unit label; the
// rest share OpenEndTableViewCell. Where a stored answer is shown, it is copied into
// answerDescription too, so the answer held agrees with the text on screen. Name and email come
// from the session store even when a stored answer exists.
std::shared_ptr<UITableViewCell> MedHistorySurveyViewModel::textCell(UITableView& table, IndexPath indexPath) {
  auto self = shared_from_this();
  const bool stored = !question.screeningAnswer.empty();
  if (question.questType == MedHistQuesTypes::Cigar_frequency ||
      question.questType == MedHistQuesTypes::Drink_Frequency) {
    auto cell = table.dequeueReusableCell<PartialTextTableViewCell>(PartialTextTableViewCell::identifier, indexPath);
    if (!cell) return nullptr;
    cell->delegate = std::static_pointer_cast<PartialTextTableViewCellDelegate>(self);
    cell->timesLLbl->setText(question.questType == MedHistQuesTypes::Cigar_frequency ? "cigarettes per day"
                                                                                     : "drinks/day");
    if (stored) {
      setFieldText(*cell->numTimesField, question.screeningAnswer);
      question.answerDescription = question.screeningAnswer;
      question.isAnswered = true;
    } else {
      setFieldText(*cell->numTimesField, "");
      question.answerDescription = cell->textFieldStr;
    }
    return cell;
  }
  auto cell = table.dequeueReusableCell<OpenEndTableViewCell>(OpenEndTableViewCell::identifier, indexPath);
  if (!cell) return nullptr;
  cell->delegate = std::static_pointer_cast<OpenEndTableViewCellDelegate>(self);
  platform::UITextField& field = *cell->blankTextField;
  // Puts the shared cell back to its plain state before the switch. The cases below disable or
  // hide the field, change the keyboard or turn touches off, and a reused cell would carry those
  // settings into the next question.
  field.setPlaceholder(kFillInPlaceholder);
  field.setHidden(false);
  field.setEnabled(true);
  field.setKeyboardType(platform::UIKeyboardType::defaultType);
  cell->emailTextView->setHidden(true);
  cell->setUserInteractionEnabled(true);
  switch (*question.questType) {
    case MedHistQuesTypes::Name: {
      const std::string name = Stored::userName.valueOr("");
      field.setText(name);
      field.setEnabled(false);
      question.answerDescription = name;
      question.isAnswered = true;
      break;
    }
    case MedHistQuesTypes::Email: {
      const std::string email = Stored::emailID.valueOr("");
      field.setText(email);
      field.setEnabled(false);
      // The text view takes the place of the hidden field and is made read-only, because this
      // answer comes from the session and not from typing.
      field.setHidden(true);
      question.answerDescription = email;
      question.isAnswered = true;
      cell->emailTextView->setText(email);
      cell->emailTextView->setHidden(false);
      cell->emailTextView->isEditable = false;
      break;
    }
    case MedHistQuesTypes::Number_Pad: {
      field.setKeyboardType(platform::UIKeyboardType::numberPad);
      // Matched on the exact question text. A stored answer is tried before the profile's phone;
      // touches are off in both cases, so the number cannot be edited in this row.
      const bool cellPhone = question.questListData == "Cell phone";
      cell->setUserInteractionEnabled(!cellPhone);
      if (stored) {
        setFieldText(field, question.screeningAnswer);
        question.answerDescription = question.screeningAnswer;
        question.isAnswered = true;
      } else if (cellPhone) {
        const std::string phone = Stored::phone.valueOr("");
        field.setText(phone);
        question.textFieldStr = phone;
        question.answerDescription = phone;
        question.isAnswered = true;
      } else {
        setFieldText(field, "");
      }
      break;
    }
    default: {
      // Ignores case and looks anywhere in the question, so "Home Address" gets the address hint.
      const bool address = lowercased(question.questListData).find("address") != std::string::npos;
      cell->placeholder = address ? kAddressPlaceholder : kFillInPlaceholder;
      field.setPlaceholder(cell->placeholder);
      if (stored) {
        setFieldText(field, question.screeningAnswer);
        question.answerDescription = question.screeningAnswer;
        question.isAnswered = true;
      } else {
        // A redraw can come while the participant is typing. Emptying the field then would wipe
        // the text, so a field with the focus keeps it.
        if (!field.isFirstResponder()) {
          field.setText("");
          cell->textFieldStr.clear();
        }
        question.answerDescription = cell->textFieldStr;
      }
      break;
    }
  }
  return cell;
}

// answerCell sends five types here, so the default is left with weight and duration, which share a
// cell and differ in the caption passed to drawValue.
std::shared_ptr<UITableViewCell> MedHistorySurveyViewModel::valueCell(UITableView& table, IndexPath indexPath) {
  auto self = shared_from_this();
  switch (*question.questType) {
    case MedHistQuesTypes::Date: {
      auto cell = table.dequeueReusableCell<FreeTextTableViewCell>(FreeTextTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      cell->delegate = std::static_pointer_cast<FreeTextTableViewCellDelegate>(self);
      drawDate(*cell);
      return cell;
    }
    case MedHistQuesTypes::Frequency:
    case MedHistQuesTypes::Height_Selection: {
      auto cell = table.dequeueReusableCell<FrequencyTableViewCell>(FrequencyTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      cell->delegate = std::static_pointer_cast<FrequencyTableViewCellDelegate>(self);
      if (question.questType == MedHistQuesTypes::Frequency) {
        drawFrequency(*cell);
      } else {
        drawHeight(*cell);
      }
      return cell;
    }
    default: {
      auto cell = table.dequeueReusableCell<TextOptTableViewCell>(TextOptTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      cell->delegate = std::static_pointer_cast<TextOptTableViewCellDelegate>(self);
      drawValue(*cell, question.questType == MedHistQuesTypes::Duration ? "Select Duration" : "Select Unit");
      return cell;
    }
  }
}

void MedHistorySurveyViewModel::drawDate(FreeTextTableViewCell& cell) {
  // Touches are turned on first, because a reused cell may still be locked from a birth-date row.
  cell.setUserInteractionEnabled(true);
  const bool birthDate = question.questListData == kDateOfBirthQuestion;
  if (question.screeningAnswer.empty()) {
    if (birthDate) {
      // The profile's date of birth answers the question; one that does not read leaves it open.
      const std::string dateOfBirth = Stored::dateOfBirth.valueOr("");
      const std::optional<platform::Date> date = dateOfBirth.empty() ? std::nullopt : dateFromString(dateOfBirth);
      if (!date) return;
      cell.setUserInteractionEnabled(false);
      cell.dateField->setText(dateOfBirth);
      question.textFieldStr = dateOfBirth;
      // From here the profile's date acts as a stored answer, so the next draw takes the path at
      // the end. There textFieldStr is filled and is shown as it is; without it, this date text
      // would be read as milliseconds. answerDescription carries the milliseconds.
      question.screeningAnswer = dateOfBirth;
      question.answerDescription = std::to_string(epochMilliseconds(*date));
      question.isAnswered = true;
      return;
    }
    cell.dateField->setText("");
    question.answerDescription = cell.textFieldStr;
    return;
  }
  if (birthDate) cell.setUserInteractionEnabled(false);
  // The stored answer is read as milliseconds and formatted, unless a date text is already held,
  // which is shown unchanged.
  if (question.textFieldStr.empty()) {
    cell.dateField->setText(formatMilliseconds(storedMilliseconds(question.screeningAnswer), "MM/dd/yyyy"));
  } else {
    cell.dateField->setText(question.textFieldStr);
  }
  question.isAnswered = true;
}

void MedHistorySurveyViewModel::drawFrequency(FrequencyTableViewCell& cell) {
  // Height rows use the same cell class, so this method and drawHeight both set the second field,
  // the arrow, the captions and the two flags. A setting left out of either would show through
  // from the row the cell served before.
  cell.otherTimesField->setHidden(true);
  cell.downArrImgView->setHidden(false);
  cell.dropDownLbl->setText("Select frequency");
  cell.timesLLbl->setText("times per");
  cell.isFromHistory = true;
  cell.isHeightSel = false;
  if (drawFrequencyRow(cell, question.screeningAnswer, question.answerUnit, false)) question.isAnswered = true;
  // Without a stored answer the current text is emptied too, so nothing left from an earlier draw
  // passes for a frequency.
  if (question.screeningAnswer.empty()) question.answerDescription.clear();
}

void MedHistorySurveyViewModel::drawHeight(FrequencyTableViewCell& cell) {
  cell.otherTimesField->setHidden(false);
  cell.dropDownLbl->setText("inches");
  cell.timesLLbl->setText("feet");
  cell.downArrImgView->setHidden(true);
  cell.isHeightSel = true;
  cell.isFromHistory = false;
  const std::string& stored = question.screeningAnswer;
  if (stored.empty()) {
    setFieldText(*cell.numTimesField, "");
    setFieldText(*cell.otherTimesField, "");
    question.answerDescription.clear();
  } else if (containsBlank(stored)) {
    // The stored height is one text with blanks between its words; feet come from position 1 and
    // inches from position 3, as wordAt counts. A stored text without a blank fills neither field
    // and does not raise the flag.
    setFieldText(*cell.numTimesField, wordAt(stored, 1));
    setFieldText(*cell.otherTimesField, wordAt(stored, 3));
    question.isAnswered = true;
  }
}

void MedHistorySurveyViewModel::drawValue(TextOptTableViewCell& cell, const char* emptyCaption) {
  const bool weight = question.questType == MedHistQuesTypes::Weight_Selection;
  // The helper returns a composed text when it has one; without it, answerDescription keeps its
  // value through the redraw.
  if (auto composed = drawValueRow(cell, question.screeningAnswer, question.textFieldStr, question.answerUnit,
                                   emptyCaption, weight)) {
    question.answerDescription = *composed;
  }
  if (!question.screeningAnswer.empty()) question.isAnswered = true;
}

// The platform sizes no row by its content: the question row is measured, the answer rows have
// the heights their cells are laid out for, and a choice with a text field is taller by it.
CGFloat MedHistorySurveyViewModel::heightForRowAt(UITableView& table, IndexPath indexPath) {
  const auto type = medHistQuesTypeFromString(question.cellType);
  // Goes by cellType, because questType changes with each row drawn. An answer row of unknown type
  // is measured like the question, in line with cellForRowAt, where Quest stays set from row 0.
  if (indexPath.row == 0 || (!type && question.cellType != "Fill in the blank(OPEN_ENDED)")) {
    const std::string text =
        question.questionId == 39 ? question.questListData + "\n" + question.selectDisease : question.questListData;
    const CGFloat measured = questionRowHeight(table, text);
    return question.questionId == 33 ? std::max(measured, kPictureRowHeight) : measured;
  }
  const std::size_t index = static_cast<std::size_t>(indexPath.row - 1);
  // The bounds test comes first, so a row of a question without choices gives false instead of
  // reading past the vector.
  const bool freeText = index < question.choices.size() && question.choices[index].freeText == true;
  // Without a type, just the open-ended text gets this far; it counts as OpenEnd and ends at the
  // default height of 80.
  switch (type.value_or(MedHistQuesTypes::OpenEnd)) {
    case MedHistQuesTypes::Radio:
    case MedHistQuesTypes::Dichotomous:
      return kChoiceRowHeight;
    case MedHistQuesTypes::MCQ:
    case MedHistQuesTypes::Checkbox:
      // The row drawing gives a shown field this same extra height and a hidden one 0, so the
      // three places must change together.
      return kChoiceRowHeight + (freeText ? FreeTextChoiceCell::kShownFieldHeight : 0);
    default:
      return kAnswerRowHeight;
  }
}

}  // namespace app
