/*
 * Draws the medication question as a table: the question in row 0, then one row for each choice,
 * with the cell kind chosen by the question's type. Cells are filled from `model_->question` at
 * each load and report back through this object as their delegate, which passes the reports to the
 * model. A tap also reloads the table, while the other reports leave redrawing to others.
 */
#include "src/questionnaires/medicine_table_source.h"

#include "src/base/milliseconds.h"
#include "src/base/palette.h"
#include "src/components/dichotomous_table_view_cell.h"
#include "src/components/ques_table_view_cell.h"
#include "src/questionnaires/questionnaire_rows.h"

namespace app {

using platform::CGFloat;
using platform::IndexPath;
using platform::UITableView;
using platform::UITableViewCell;

namespace {

constexpr CGFloat kOptionRowHeight = 64;
constexpr CGFloat kMedicineRowHeight = 80;

}  // namespace

int MedicineTableSource::numberOfRowsInSection(UITableView&, int) {
  // The extra row is the question's, so row n stands for choices[n - 1]: two choices make three
  // rows, and none leaves the question alone.
  return static_cast<int>(model_->question.choices.size()) + 1;
}

std::shared_ptr<UITableViewCell> MedicineTableSource::cellForRowAt(UITableView& table, IndexPath indexPath) {
  const MedicineQuestion& question = model_->question;
  std::shared_ptr<UITableViewCell> cell;
  // Quest marks a question without answer rows, so a row of that type is drawn as the question
  // too.
  if (indexPath.row == 0 || question.questType == MedQuesTypes::Quest) {
    auto row = table.dequeueReusableCell<QuesTableViewCell>(QuesTableViewCell::identifier, indexPath);
    if (auto label = row ? row->questLbl.lock() : nullptr) {
      // Position 0 is the value before a step sets one, and it shows an empty text.
      label->setText(question.indexQues != 0 ? question.questListData : "");
    }
    cell = row;
  } else if (question.questType) {
    // Reached only with a type set, which answerCell relies on when it dereferences `questType`.
    cell = answerCell(table, indexPath);
  }
  // Catches each way to end up without a cell: no type, a type with no row of its own, a failed
  // dequeue or a row beyond the choices. The table must be given a cell in all of them.
  if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, std::nullopt);
  // The platform's highlight is off because optionCell shows the choice by its own colours.
  cell->selectionStyle = UITableViewCell::SelectionStyle::none;
  return cell;
}

std::shared_ptr<UITableViewCell> MedicineTableSource::answerCell(UITableView& table, IndexPath indexPath) {
  switch (*model_->question.questType) {
    case MedQuesTypes::MCQ:
    case MedQuesTypes::Dichotomous:
      return optionCell(table, indexPath);
    case MedQuesTypes::TextSelection:
      // In a TextSelection question row 1 is the value field and the options start at row 2. With
      // three choices, choices[0] names the field and choices[1] and choices[2] are drawn as
      // options. heightForRowAt uses the same bound, so change both together.
      if (indexPath.row >= 2) return optionCell(table, indexPath);
      return valueCell(table, indexPath);
    case MedQuesTypes::Duration:
      return valueCell(table, indexPath);
    case MedQuesTypes::OpenEnd:
      return openEndCell(table, indexPath);
    case MedQuesTypes::Date:
      return dateCell(table, indexPath);
    case MedQuesTypes::Search:
      return searchCell(table, indexPath);
    case MedQuesTypes::Frequency:
      return frequencyCell(table, indexPath);
    default:
      // Null is a valid result here: cellForRowAt puts a plain cell in its place.
      return nullptr;
  }
}

std::shared_ptr<UITableViewCell> MedicineTableSource::valueCell(UITableView& table, IndexPath indexPath) {
  const MedicineQuestion& question = model_->question;
  const bool duration = question.questType == MedQuesTypes::Duration;
  auto cell = table.dequeueReusableCell<TextOptTableViewCell>(TextOptTableViewCell::identifier, indexPath);
  if (!cell) return nullptr;
  // Set at each draw because a dequeued cell may have served another row. shared_from_this
  // requires this source to be owned by a shared_ptr.
  cell->delegate = std::static_pointer_cast<TextOptTableViewCellDelegate>(shared_from_this());
  // The row stands for its choice, whose words name the empty field ("Amount").
  const auto index = static_cast<std::size_t>(indexPath.row - 1);
  // Row 1 gives index 0. The bound covers a row without a choice, which then gets no placeholder.
  cell->freeField->setPlaceholder(index < question.choices.size() ? question.choices[index].choice : std::nullopt);
  // The unit was taken from the stored answer when it was settled; the row only shows it.
  std::string unit = question.answerUnit;
  // `unit` is a local copy, so nothing the drawing does to it reaches the question.
  drawValueRow(*cell, question.screeningAnswer, question.textFieldStr, unit,
               duration ? "Select Duration" : "Select Unit", !duration);
  return cell;
}

std::shared_ptr<UITableViewCell> MedicineTableSource::openEndCell(UITableView& table, IndexPath indexPath) {
  const MedicineQuestion& question = model_->question;
  auto cell = table.dequeueReusableCell<OpenEndTableViewCell>(OpenEndTableViewCell::identifier, indexPath);
  if (!cell) return nullptr;
  // The cell holds two inputs and this question uses the single field. Both flags are set each
  // time, since a reused cell keeps its former state.
  cell->emailTextView->setHidden(true);
  cell->blankTextField->setHidden(false);
  cell->delegate = std::static_pointer_cast<OpenEndTableViewCellDelegate>(shared_from_this());
  // A field being edited is left alone: its text has not been reported yet, so a reload would
  // replace it with the older shownText.
  if (!cell->blankTextField->isFirstResponder()) {
    // What was typed for this question stays in view until the next step.
    cell->blankTextField->setText(question.shownText());
    // The cell's own copy follows the field, so the two do not disagree after a redraw.
    cell->textFieldStr = question.shownText();
  }
  return cell;
}

std::shared_ptr<UITableViewCell> MedicineTableSource::dateCell(UITableView& table, IndexPath indexPath) {
  const MedicineQuestion& question = model_->question;
  auto cell = table.dequeueReusableCell<FreeTextTableViewCell>(FreeTextTableViewCell::identifier, indexPath);
  if (!cell) return nullptr;
  cell->delegate = std::static_pointer_cast<FreeTextTableViewCellDelegate>(shared_from_this());
  // `screeningAnswer` decides whether a date is shown at all: while it is empty the field is
  // blank, even if `textFieldStr` is not. Otherwise a text such as "05/01/2020" in `textFieldStr`
  // is shown as it is, and only without one is the date formatted from the stored milliseconds.
  cell->dateField->setText(question.screeningAnswer.empty() ? ""
                           : !question.textFieldStr.empty()
                               ? question.textFieldStr
                               : formatMilliseconds(storedMilliseconds(question.screeningAnswer), "MM/dd/yyyy"));
  return cell;
}

std::shared_ptr<UITableViewCell> MedicineTableSource::searchCell(UITableView& table, IndexPath indexPath) {
  const MedicineQuestion& question = model_->question;
  auto cell = table.dequeueReusableCell<SearchTableViewCell>(SearchTableViewCell::nibName, indexPath);
  if (!cell) return nullptr;
  cell->delegate = std::static_pointer_cast<SearchTableViewCellDelegate>(shared_from_this());
  // The answer only decides whether something is shown; the words come from its description.
  cell->searchTextfield->setText(question.screeningAnswer.empty() ? "" : question.screeningAnsDes);
  return cell;
}

std::shared_ptr<UITableViewCell> MedicineTableSource::frequencyCell(UITableView& table, IndexPath indexPath) {
  const MedicineQuestion& question = model_->question;
  auto cell = table.dequeueReusableCell<FrequencyTableViewCell>(FrequencyTableViewCell::identifier, indexPath);
  if (!cell) return nullptr;
  cell->delegate = std::static_pointer_cast<FrequencyTableViewCellDelegate>(shared_from_this());
  // Both flags are set explicitly, as a reused cell could carry other values.
  cell->isFromHistory = false;
  cell->isHeightSel = false;
  // The visible parts and default texts are set before drawFrequencyRow, so that they cannot
  // overwrite what it draws for an answer.
  cell->otherTimesField->setHidden(false);
  cell->downArrImgView->setHidden(false);
  cell->dropDownLbl->setText("Select frequency");
  cell->timesLLbl->setText("times every");
  std::string unit = question.answerUnit;
  drawFrequencyRow(*cell, question.screeningAnswer, question.textFieldStr, unit, true);
  return cell;
}

std::shared_ptr<UITableViewCell> MedicineTableSource::optionCell(UITableView& table, IndexPath indexPath) {
  const MedicineQuestion& question = model_->question;
  // A row 0 would wrap round to a huge unsigned number here and be turned away by the bound below.
  const std::size_t index = static_cast<std::size_t>(indexPath.row - 1);
  if (index >= question.choices.size()) return nullptr;
  auto cell = table.dequeueReusableCell<DichotomousTableViewCell>(DichotomousTableViewCell::identifier, indexPath);
  if (!cell) return nullptr;
  const MedicineChoice& option = question.choices[index];
  // One flag drives both colours, so white text always comes with the cyan background and black
  // with the light gray.
  const bool chosen = question.isChosen(option);
  cell->ansLbl->setText(option.choice);
  cell->ansLbl->setTextColor(chosen ? platform::UIColor::white() : platform::UIColor::black());
  cell->ansView->setBackgroundColor(chosen ? appCyan() : appLightGray());
  return cell;
}

// The platform sizes no row by its content: the question row is measured, the other rows have
// the heights their cells are laid out for.
CGFloat MedicineTableSource::heightForRowAt(UITableView& table, IndexPath indexPath) {
  const MedicineQuestion& question = model_->question;
  // Worked out from `cellType`, not read from `questType`. No type means no answer rows, and the
  // row is then measured like the question.
  const std::optional<MedQuesTypes> type = medicineRowType(question.cellType);
  if (indexPath.row == 0 || !type) return questionRowHeight(table, question.questListData);
  // For TextSelection, row 1 gets the 80 of an input row and row 2 the 64 of an option.
  const bool option = type == MedQuesTypes::MCQ || type == MedQuesTypes::Dichotomous ||
                      (type == MedQuesTypes::TextSelection && indexPath.row >= 2);
  return option ? kOptionRowHeight : kMedicineRowHeight;
}

void MedicineTableSource::didSelectRowAt(UITableView& table, IndexPath indexPath) {
  // A value still being typed is taken first, so the reload cannot report it after the tap and
  // undo what the tap answered.
  table.endEditing(true);
  // The table's row is passed on unshifted, row 0 included, because the question counts its rows
  // in the same way.
  model_->selectRow(static_cast<std::size_t>(indexPath.row));
  // A tap can change more than the tapped row, as the option chosen before has to lose its
  // colours, so the whole table is drawn again.
  table.reloadData();
}

void MedicineTableSource::blankTextDidEndEditing(OpenEndTableViewCell&, const std::string& text) {
  model_->blankTextEnded(text);
}

// The cell's text is not needed, since the date comes back through the model's pickDate.
void MedicineTableSource::showDatePicker(FreeTextTableViewCell&, const std::string&) { model_->dateAsked(); }

void MedicineTableSource::frequencyDidChange(FrequencyTableViewCell&, const std::string& text,
                                             const std::string& count, const std::string& interval) {
  model_->frequencyChanged(text, count, interval);
}

// A height report changes nothing in this questionnaire, where frequencyCell turns `isHeightSel`
// off.
void MedicineTableSource::heightDidChange(FrequencyTableViewCell&, const std::string&, const std::string&,
                                          const std::string&) {}

void MedicineTableSource::showUnitOptions(FrequencyTableViewCell&, const std::string&) {
  // A frequency row has one fixed list, unlike the value row below, whose list depends on the
  // question and may be none.
  model_->frequencyUnitAsked();
}

void MedicineTableSource::valueDidEndEditing(TextOptTableViewCell&, const std::string& text) {
  model_->valueEnded(text);
}

void MedicineTableSource::showUnitOptions(TextOptTableViewCell&, const std::string&) { model_->valueUnitAsked(); }

void MedicineTableSource::didTapSearchField(SearchTableViewCell&, bool) { model_->searchAsked(); }

}  // namespace app
