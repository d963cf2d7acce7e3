/*
 * Draws the current medical-history question as a table and passes what happens in its cells to
 * the engine. Row 0 is the question and row n stands for choice n - 1; `cellForRowAt` picks the
 * cell by question type, and the draw helpers fill it from the engine's `question`, which holds
 * the state shown. Edits, taps and picker requests come back through the cell delegate methods,
 * which forward them to the engine and keep no answer here. Height and cell are chosen in separate
 * methods that have to agree on the same question.
 */
#include "src/questionnaires/med_history_table_source.h"

#include <algorithm>
#include <map>

#include "platform/foundation/run_loop.h"
#include "platform/ui/view.h"
#include "src/base/milliseconds.h"
#include "src/base/palette.h"
#include "src/base/session_store.h"
#include "src/components/checkbox_table_view_cell.h"
#include "src/components/dichotomous_table_view_cell.h"
#include "src/components/medicine_filter.h"
#include "src/components/ques_image_table_view_cell.h"
#include "src/components/ques_table_view_cell.h"
#include "src/questionnaires/answer_words.h"
#include "src/questionnaires/questionnaire_rows.h"
#include "src/questionnaires/stored_answer_texts.h"

namespace app {

using platform::CGFloat;
using platform::IndexPath;
using platform::UITableView;
using platform::UITableViewCell;

namespace {

constexpr const char* kFillInPlaceholder = "Fill in the blank";
constexpr const char* kAddressPlaceholder = "Number and Street, Unit/Apartment #, City, State, Zip Code";
// The row heights have to fit the cell layouts: a change to a cell's layout needs the matching
// change here, because `heightForRowAt` does not measure answer rows.
constexpr CGFloat kChoiceRowHeight = 64;
constexpr CGFloat kAnswerRowHeight = 80;
// This is a minimum for the picture question; a longer question text makes the row taller.
constexpr CGFloat kPictureRowHeight = 140;

}  // namespace

int MedHistoryTableSource::numberOfRowsInSection(UITableView&, int) {
  // The extra row is the question itself, so four choices give five rows. A typed answer gets its
  // row from an entry in `choices` too; with none, just the question is shown.
  return static_cast<int>(model_->question.choices.size()) + 1;
}

std::shared_ptr<UITableViewCell> MedHistoryTableSource::cellForRowAt(UITableView& table, IndexPath indexPath) {
  const MedHistoryQuestion& question = model_->question;
  std::shared_ptr<UITableViewCell> cell;
  // A question of type `Quest` uses the question cell for its other rows as well. A question whose
  // type is unset fails both tests below row 0 and ends with the plain cell.
  if (indexPath.row == 0 || question.questType == MedHistQuesTypes::Quest) {
    cell = questionCell(table, indexPath);
  } else if (question.questType) {
    cell = answerCell(table, indexPath);
  }
  // The helpers return null when a cell cannot be dequeued or the row has nothing to show. The
  // table is still given a cell, an empty one.
  if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, std::nullopt);
  cell->selectionStyle = UITableViewCell::SelectionStyle::none;
  return cell;
}

std::shared_ptr<UITableViewCell> MedHistoryTableSource::questionCell(UITableView& table, IndexPath indexPath) {
  const MedHistoryQuestion& question = model_->question;
  // Index 0 yields no question cell, so the row falls back to the plain one.
  if (question.indexQues == 0) return nullptr;
  // Question 33 has its own cell with a picture. `heightForRowAt` tests the same id to leave room
  // for it, so the two checks must change together.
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
  // The cell refers to this label weakly, hence the lock before use.
  if (auto label = cell->questLbl.lock()) label->setText(text);
  return cell;
}

std::shared_ptr<UITableViewCell> MedHistoryTableSource::answerCell(UITableView& table, IndexPath indexPath) {
  // The type is dereferenced unchecked here and in the helpers below; `cellForRowAt` calls this
  // method just when a type is set.
  switch (*model_->question.questType) {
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
    case MedHistQuesTypes::Cigar_frequency:
    case MedHistQuesTypes::Drink_Frequency:
      return countCell(table, indexPath);
    // Names, e-mail addresses, number pads and open-ended questions end up here, as does a type
    // not listed above.
    default:
      return textCell(table, indexPath);
  }
}

MedHistoryRowLook MedHistoryTableSource::look(std::size_t index) const {
  const std::vector<MedHistoryRowLook>& looks = model_->question.rowLooks;
  // `rowLooks` may be shorter than `choices`; a row without an entry gets the default look instead
  // of a read past the end.
  return index < looks.size() ? looks[index] : MedHistoryRowLook{};
}

std::shared_ptr<UITableViewCell> MedHistoryTableSource::choiceCell(UITableView& table, IndexPath indexPath) {
  const MedHistoryQuestion& question = model_->question;
  // Row 0 was handled as the question before this point. Were it to arrive here, the subtraction
  // would give -1 and the cast a huge index, which the bounds check below turns into no cell.
  const std::size_t index = static_cast<std::size_t>(indexPath.row - 1);
  if (index >= question.choices.size()) return nullptr;
  const MedHistoryChoice& choice = question.choices[index];
  const bool marked = look(index).marked;
  switch (*question.questType) {
    case MedHistQuesTypes::Radio: {
      auto cell = table.dequeueReusableCell<CheckboxTableViewCell>(CheckboxTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      // A tap on a row does not change its cell directly: the mark comes from `rowLooks`, which
      // the engine updates before the table is reloaded.
      cell->selectOptionBtn->setImage(platform::UIImage::named(marked ? "selectedradio" : "radio"));
      cell->optionLbl->setText(choice.choice.value_or(""));
      return cell;
    }
    case MedHistQuesTypes::Dichotomous: {
      auto cell = table.dequeueReusableCell<DichotomousTableViewCell>(DichotomousTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      cell->ansLbl->setText(choice.choice);
      cell->ansLbl->setTextColor(marked ? platform::UIColor::white() : platform::UIColor::black());
      cell->ansView->setBackgroundColor(marked ? appCyan() : appLightGray());
      return cell;
    }
    case MedHistQuesTypes::MCQ: {
      auto cell = table.dequeueReusableCell<DichotomousFreeTextTableViewCell>(
          DichotomousFreeTextTableViewCell::identifier, indexPath);
      if (cell) drawMultipleChoice(*cell, index);
      return cell;
    }
    // `answerCell` sends four types here, so what remains is the check-box.
    default: {
      auto cell = table.dequeueReusableCell<FreeTextCheckboxTableViewCell>(FreeTextCheckboxTableViewCell::identifier,
                                                                           indexPath);
      if (cell) drawCheckbox(*cell, index);
      return cell;
    }
  }
}

void MedHistoryTableSource::drawMultipleChoice(DichotomousFreeTextTableViewCell& cell, std::size_t index) {
  const MedHistoryChoice& choice = model_->question.choices[index];
  const MedHistoryRowLook row = look(index);
  cell.optionLbl->setText(choice.choice);
  cell.optionLbl->setTextColor(row.marked ? platform::UIColor::white() : platform::UIColor::black());
  cell.mainView->setBackgroundColor(row.marked ? appCyan() : appLightGray());
  if (row.whiteField) cell.blankTextField->textColor = platform::UIColor::white();
  // A choice without a field returns before the delegate and index are set, as it has no text to
  // report. The height and hidden flag are set on both paths because a reused cell may come from a
  // row of the other kind.
  if (row.field == MedHistoryRowLook::Field::hidden) {
    cell.blankFieldHeight->setConstant(0);
    cell.blankTextField->setHidden(true);
    return;
  }
  // `shared_from_this` requires that a `shared_ptr` owns this source, so it must not be created on
  // the stack.
  cell.delegate = std::static_pointer_cast<DichotomousFreeTextTableViewCellDelegate>(shared_from_this());
  // The cell hands this index back with its text, which is how the engine knows the choice the
  // text belongs to.
  cell.index = index;
  cell.blankFieldHeight->setConstant(FreeTextChoiceCell::kShownFieldHeight);
  cell.blankTextField->setHidden(false);
  switch (row.field) {
    case MedHistoryRowLook::Field::typing: {
      // The participant is typing into this row: the field keeps the focus across redraws.
      setFieldText(*cell.blankTextField, row.fieldText);
      std::weak_ptr<platform::UITextField> field = cell.blankTextField;
      // Focus is requested on a later turn, after this method has returned the cell to the table's
      // caller. The field is held weakly since the cell may be gone by then.
      platform::RunLoop::main().post([field] {
        platform::UIView::animate(0, 0, 0, [&field] {
          if (auto alive = field.lock()) alive->becomeFirstResponder();
        });
      });
      cell.isOtherTxtField = true;
      break;
    }
    case MedHistoryRowLook::Field::stored:
      cell.showOtherTextField(row.fieldText);
      cell.isOtherTxtField = true;
      break;
    // The field is offered but holds no text yet, so text left from a reused cell is cleared.
    default:
      setFieldText(*cell.blankTextField, "");
      cell.isOtherTxtField = false;
      break;
  }
}

void MedHistoryTableSource::drawCheckbox(FreeTextCheckboxTableViewCell& cell, std::size_t index) {
  const MedHistoryQuestion& question = model_->question;
  const MedHistoryChoice& choice = question.choices[index];
  const bool freeText = choice.freeText == true;
  cell.blankFieldHeight->setConstant(freeText ? FreeTextChoiceCell::kShownFieldHeight : 0);
  cell.blankTextField->setHidden(!freeText);
  // The check-box images are drawn white; a navy tile keeps them visible.
  cell.selectOptionBtn->setBackgroundColor(appNavy());
  if (freeText) {
    cell.delegate = std::static_pointer_cast<TextCheckboxTableViewCellDelegate>(shared_from_this());
    cell.index = index;
  }
  // The text has two sources. Without a stored answer it is what was typed on this visit, found by
  // the choice's position; with one it comes from the stored description, found by the choice's
  // id.
  if (question.screeningAnswer.empty()) {
    if (freeText) {
      const auto entered = question.enteredDes.find(index);
      setFieldText(*cell.blankTextField, entered == question.enteredDes.end() ? "" : entered->second);
    }
  } else if (choice.isSelected && freeText) {
    // The stored texts of all choices sit in one description, so they are split into a map and
    // looked up by id text. A selected choice with no entry there keeps its field as it is.
    const std::map<std::string, std::string> stored = storedOtherTexts(question.choiceDescription);
    const auto storedText = stored.find(MedHistoryQuestion::idText(choice));
    if (storedText != stored.end()) cell.showOtherTextField(storedText->second);
  }
  cell.selectOptionBtn->setImage(platform::UIImage::named(choice.isSelected ? "checkbox_checked" : "checkbox"));
  cell.optionLbl->setText(choice.choice.value_or(""));
}

std::shared_ptr<UITableViewCell> MedHistoryTableSource::countCell(UITableView& table, IndexPath indexPath) {
  const MedHistoryQuestion& question = model_->question;
  auto cell = table.dequeueReusableCell<PartialTextTableViewCell>(PartialTextTableViewCell::identifier, indexPath);
  if (!cell) return nullptr;
  cell->delegate = std::static_pointer_cast<PartialTextTableViewCellDelegate>(shared_from_this());
  // Both count questions share one cell, and just the caption tells them apart.
  cell->timesLLbl->setText(question.questType == MedHistQuesTypes::Cigar_frequency ? "cigarettes per day"
                                                                                   : "drinks/day");
  setFieldText(*cell->numTimesField, question.shownText());
  return cell;
}

std::shared_ptr<UITableViewCell> MedHistoryTableSource::textCell(UITableView& table, IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<OpenEndTableViewCell>(OpenEndTableViewCell::identifier, indexPath);
  if (!cell) return nullptr;
  cell->delegate = std::static_pointer_cast<OpenEndTableViewCellDelegate>(shared_from_this());
  platform::UITextField& field = *cell->blankTextField;
  // A dequeued cell may last have shown another kind of question, so the field, keyboard, text
  // view and touch handling are first put back to their defaults. The cases below change what
  // differs; without this reset a field disabled for a name could stay disabled for an open
  // question.
  field.setPlaceholder(kFillInPlaceholder);
  field.setHidden(false);
  field.setEnabled(true);
  field.setKeyboardType(platform::UIKeyboardType::defaultType);
  cell->emailTextView->setHidden(true);
  cell->setUserInteractionEnabled(true);
  switch (*model_->question.questType) {
    case MedHistQuesTypes::Name:
      // The name comes from the stored profile, not from `question`, and cannot be edited here.
      field.setText(Stored::userName.valueOr(""));
      field.setEnabled(false);
      break;
    case MedHistQuesTypes::Email: {
      const std::string email = Stored::emailID.valueOr("");
      field.setText(email);
      field.setEnabled(false);
      // The address is shown in the read-only text view. The hidden field is still given the same
      // text.
      field.setHidden(true);
      cell->emailTextView->setText(email);
      cell->emailTextView->setHidden(false);
      cell->emailTextView->isEditable = false;
      break;
    }
    case MedHistQuesTypes::Number_Pad:
      drawNumberPad(*cell);
      break;
    default:
      drawOpenEnd(*cell);
      break;
  }
  return cell;
}

void MedHistoryTableSource::drawNumberPad(OpenEndTableViewCell& cell) {
  const MedHistoryQuestion& question = model_->question;
  platform::UITextField& field = *cell.blankTextField;
  field.setKeyboardType(platform::UIKeyboardType::numberPad);
  const bool cellPhone = question.asksCellPhone();
  // A cell phone question takes no touches, so its number is for display. Other number questions
  // can be edited.
  cell.setUserInteractionEnabled(!cellPhone);
  // With no stored answer the phone number of the profile is shown; once there is one, the
  // question's own text takes over.
  if (cellPhone && question.screeningAnswer.empty()) {
    field.setText(Stored::phone.valueOr(""));
  } else {
    setFieldText(field, question.shownText());
  }
}

void MedHistoryTableSource::drawOpenEnd(OpenEndTableViewCell& cell) {
  const MedHistoryQuestion& question = model_->question;
  platform::UITextField& field = *cell.blankTextField;
  // The match ignores case and finds the word anywhere in the question, so "Your home Address?"
  // gets the address placeholder.
  const bool address = lowercased(question.questListData).find("address") != std::string::npos;
  cell.placeholder = address ? kAddressPlaceholder : kFillInPlaceholder;
  field.setPlaceholder(cell.placeholder);
  // A redraw while the participant is typing must not overwrite the field with the older text held
  // by the question.
  if (!field.isFirstResponder()) {
    // What was typed for this question stays in view until the next step.
    field.setText(question.shownText());
    // The cell's own copy is set together with the field, so the two start from the same text.
    cell.textFieldStr = question.shownText();
  }
}

std::shared_ptr<UITableViewCell> MedHistoryTableSource::valueCell(UITableView& table, IndexPath indexPath) {
  auto self = shared_from_this();
  const MedHistQuesTypes type = *model_->question.questType;
  switch (type) {
    case MedHistQuesTypes::Date: {
      auto cell = table.dequeueReusableCell<FreeTextTableViewCell>(FreeTextTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      // The delegate is set on each dequeue, before drawing, because a table cell is reused across
      // rows and questions.
      cell->delegate = std::static_pointer_cast<FreeTextTableViewCellDelegate>(self);
      drawDate(*cell);
      return cell;
    }
    case MedHistQuesTypes::Frequency:
    case MedHistQuesTypes::Height_Selection: {
      auto cell = table.dequeueReusableCell<FrequencyTableViewCell>(FrequencyTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      cell->delegate = std::static_pointer_cast<FrequencyTableViewCellDelegate>(self);
      if (type == MedHistQuesTypes::Frequency) {
        drawFrequency(*cell);
      } else {
        drawHeight(*cell);
      }
      return cell;
    }
    // Weight and duration share this cell; they differ in the caption shown while no unit is
    // chosen.
    default: {
      auto cell = table.dequeueReusableCell<TextOptTableViewCell>(TextOptTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      cell->delegate = std::static_pointer_cast<TextOptTableViewCellDelegate>(self);
      drawValue(*cell, type == MedHistQuesTypes::Duration ? "Select Duration" : "Select Unit");
      return cell;
    }
  }
}

void MedHistoryTableSource::drawDate(FreeTextTableViewCell& cell) {
  const MedHistoryQuestion& question = model_->question;
  // Touches are enabled first because a reused cell may have been locked for a date of birth.
  cell.setUserInteractionEnabled(true);
  const bool birthDate = question.asksDateOfBirth();
  if (question.screeningAnswer.empty()) {
    // A date of birth that does not read leaves the field as it is, for the participant to pick.
    if (!birthDate) cell.dateField->setText("");
    return;
  }
  // The profile's date of birth was settled as the stored answer; it cannot be changed here.
  if (birthDate) cell.setUserInteractionEnabled(false);
  // The date text held by the question wins. If it is empty, the stored answer is read as
  // milliseconds and formatted as month, day and year.
  if (question.textFieldStr.empty()) {
    cell.dateField->setText(formatMilliseconds(storedMilliseconds(question.screeningAnswer), "MM/dd/yyyy"));
  } else {
    cell.dateField->setText(question.textFieldStr);
  }
}

void MedHistoryTableSource::drawFrequency(FrequencyTableViewCell& cell) {
  // This cell also serves heights, so each of the two draw methods sets the captions, the arrow,
  // the second field and both flags in full. A setting left out in one would keep the value of the
  // other.
  cell.otherTimesField->setHidden(true);
  cell.downArrImgView->setHidden(false);
  cell.dropDownLbl->setText("Select frequency");
  cell.timesLLbl->setText("times per");
  cell.isFromHistory = true;
  cell.isHeightSel = false;
  // The unit was taken from the stored answer when it was settled; the row only shows it.
  std::string unit = model_->question.answerUnit;
  drawFrequencyRow(cell, model_->question.screeningAnswer, model_->question.textFieldStr, unit, false);
}

void MedHistoryTableSource::drawHeight(FrequencyTableViewCell& cell) {
  cell.otherTimesField->setHidden(false);
  cell.dropDownLbl->setText("inches");
  cell.timesLLbl->setText("feet");
  cell.downArrImgView->setHidden(true);
  cell.isHeightSel = true;
  cell.isFromHistory = false;
  // Feet and inches ("5 feet 7 inches") typed on this visit, else stored.
  const std::string& stored = model_->question.screeningAnswer;
  const std::string& shown = shownAnswer(stored, model_->question.textFieldStr);
  // A stored answer without a blank leaves the fields as they are.
  if (!shown.empty() || stored.empty()) {
    // With "5 feet 7 inches" word 1 is the 5 for the feet field and word 3 is the 7 for the inches
    // field. The text must keep this order of four words, or the numbers are read from the wrong
    // places.
    setFieldText(*cell.numTimesField, wordAt(shown, 1));
    setFieldText(*cell.otherTimesField, wordAt(shown, 3));
  }
}

void MedHistoryTableSource::drawValue(TextOptTableViewCell& cell, const char* emptyCaption) {
  const MedHistoryQuestion& question = model_->question;
  std::string unit = question.answerUnit;
  // The last argument is true for weights and false for durations.
  drawValueRow(cell, question.screeningAnswer, question.textFieldStr, unit, emptyCaption,
               question.questType == MedHistQuesTypes::Weight_Selection);
}

// The platform sizes no row by its content: the question row is measured, the answer rows have
// the heights their cells are laid out for, and a choice with a text field is taller by it.
CGFloat MedHistoryTableSource::heightForRowAt(UITableView& table, IndexPath indexPath) {
  const MedHistoryQuestion& question = model_->question;
  // The height is chosen from the type named by `cellType`, whereas the cells are chosen from
  // `questType`. The two must describe the same question, or a row gets the height of another kind
  // of cell.
  const auto type = medHistQuesTypeFromString(question.cellType);
  // A name that is neither a known type nor the open-ended wording is measured like the question
  // row.
  if (indexPath.row == 0 || (!type && question.cellType != "Fill in the blank(OPEN_ENDED)")) {
    // The chosen condition is part of the text at question 39, so it has to be measured too or the
    // cell would cut it off.
    const std::string text =
        question.questionId == 39 ? question.questListData + "\n" + question.selectDisease : question.questListData;
    const CGFloat measured = questionRowHeight(table, text);
    // A text measured at 90 still gets 140 at question 33, and one measured at 180 gets 180.
    return question.questionId == 33 ? std::max(measured, kPictureRowHeight) : measured;
  }
  const std::size_t index = static_cast<std::size_t>(indexPath.row - 1);
  const bool freeText = index < question.choices.size() && question.choices[index].freeText == true;
  // The open-ended wording accepted above has no parsed type, so it is treated as `OpenEnd` and
  // gets the answer height of 80.
  switch (type.value_or(MedHistQuesTypes::OpenEnd)) {
    case MedHistQuesTypes::Radio:
    case MedHistQuesTypes::Dichotomous:
      return kChoiceRowHeight;
    case MedHistQuesTypes::MCQ:
    case MedHistQuesTypes::Checkbox:
      // A plain choice is 64 high; one with free text adds exactly the height the draw methods
      // give its field.
      return kChoiceRowHeight + (freeText ? FreeTextChoiceCell::kShownFieldHeight : 0);
    default:
      return kAnswerRowHeight;
  }
}

void MedHistoryTableSource::didSelectRowAt(UITableView& table, IndexPath indexPath) {
  // The engine must take the tap before the reload, since the redraw reads the marks it updates. A
  // tap on row 0 is passed on as well.
  model_->selectRow(static_cast<std::size_t>(indexPath.row));
  table.reloadData();
}

void MedHistoryTableSource::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  handleScroll(scrollView.contentOffset().y);
}

void MedHistoryTableSource::blankTextDidEndEditing(OpenEndTableViewCell&, const std::string& text) {
  model_->blankTextEnded(text);
}

void MedHistoryTableSource::timesDidEndEditing(const std::string& text) { model_->timesEnded(text); }

// The cell's last text is not used; the engine gets the whole text and the count.
void MedHistoryTableSource::frequencyDidChange(FrequencyTableViewCell&, const std::string& text,
                                               const std::string& count, const std::string&) {
  model_->frequencyChanged(text, count);
}

void MedHistoryTableSource::heightDidChange(FrequencyTableViewCell&, const std::string& text,
                                            const std::string& feet, const std::string& inches) {
  model_->heightChanged(text, feet, inches);
}

void MedHistoryTableSource::showUnitOptions(FrequencyTableViewCell&, const std::string&) {
  model_->frequencyUnitAsked();
}

void MedHistoryTableSource::valueDidEndEditing(TextOptTableViewCell&, const std::string& text) {
  model_->valueEnded(text);
}

// The engine finds the list that suits the question, so the text the cell sends is ignored.
void MedHistoryTableSource::showUnitOptions(TextOptTableViewCell&, const std::string&) { model_->valueUnitAsked(); }

void MedHistoryTableSource::showDatePicker(FreeTextTableViewCell&, const std::string&) { model_->dateAsked(); }

void MedHistoryTableSource::otherOptionTextDidEndEditing(const std::string& text, std::size_t index) {
  model_->otherOptionTextEnded(text, index);
}

// No reload here: the engine redraws through `reloadTableView` on a later turn, after it has
// settled the choice.
void MedHistoryTableSource::selectOptionWithText(std::size_t index) { model_->optionWithTextSelected(index); }

void MedHistoryTableSource::otherTextDidEndEditing(const std::string& text, std::size_t index) {
  model_->otherTextEnded(text, index);
}

// The row is drawn again in place: reloading the table would take the focus from the field the
// participant is typing in.
void MedHistoryTableSource::reloadOtherRow() {
  // The engine is asked first, so the row is settled even if the table is gone.
  const std::optional<std::size_t> none = model_->otherRowAsked();
  auto table = questionTable.lock();
  if (!table || !none) return;
  // The choice index is raised by one to skip the question row. The cast gives null when the table
  // returns no cell or one of another kind, and then nothing is drawn.
  auto cell = std::dynamic_pointer_cast<FreeTextCheckboxTableViewCell>(
      table->cellForRow(IndexPath{0, static_cast<int>(*none) + 1}));
  if (cell) drawCheckbox(*cell, *none);
}

void MedHistoryTableSource::selectOtherChoice(std::size_t index) { model_->otherChoiceSelected(index); }

}  // namespace app
