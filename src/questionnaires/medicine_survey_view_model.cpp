#include "src/questionnaires/medicine_survey_view_model.h"

#include "src/base/palette.h"
#include "src/components/ques_table_view_cell.h"
#include "src/base/milliseconds.h"
#include "src/questionnaires/questionnaire_rows.h"
#include "src/components/dichotomous_table_view_cell.h"

namespace app {

using platform::CGFloat;
using platform::IndexPath;
using platform::UITableView;
using platform::UITableViewCell;

namespace {

constexpr CGFloat kOptionRowHeight = 64;
constexpr CGFloat kAnswerRowHeight = 80;

// The type a row takes from the question's type text; none leaves the row's type as it was.
std::optional<MedQuesTypes> rowType(const std::string& cellType) {
  // The scroll-bar question has no cell of its own; it is answered in a text field.
  if (cellType == "SCROLL BAR") return MedQuesTypes::OpenEnd;
  auto type = medQuesTypeFromString(cellType);
  if (type == MedQuesTypes::Quest || type == MedQuesTypes::Checkbox) return std::nullopt;
  return type;
}

}  // namespace

void MedicineSurveyViewModel::applyMedicationReply(const MedicationSurveyDataModel& model) {
  const MedicationSurveyModel& step = model.data;
  question.applyStep(step);
  if (auto screen = delegate.lock()) {
    const auto& asked = step.medicationQuestions;
    screen->showMedicationQuestion(question.questionId.value_or(0), question.isLastQues == true,
                                   step.message.value_or(""), step.information.value_or(""),
                                   std::to_string(question.indexQues), step.totalQuestions.value_or(0),
                                   step.isDisqualified == true, !asked || asked->previousEnbaled.value_or(true));
  }
}

void MedicineSurveyViewModel::reportNextEnabled(std::optional<bool> enabled) {
  if (!enabled) return;
  if (auto screen = delegate.lock()) screen->setNextButtonEnabled(*enabled);
}

int MedicineSurveyViewModel::numberOfRowsInSection(UITableView&, int) {
  return static_cast<int>(question.choices.size()) + 1;
}

std::shared_ptr<UITableViewCell> MedicineSurveyViewModel::cellForRowAt(UITableView& table, IndexPath indexPath) {
  if (indexPath.row == 0) {
    question.questType = MedQuesTypes::Quest;
  } else if (auto type = rowType(question.cellType)) {
    question.questType = type;
  }
  std::shared_ptr<UITableViewCell> cell;
  if (question.questType == MedQuesTypes::Quest) {
    auto row = table.dequeueReusableCell<QuesTableViewCell>(QuesTableViewCell::identifier, indexPath);
    if (auto label = row ? row->questLbl.lock() : nullptr) {
      label->setText(question.indexQues != 0 ? question.questListData : "");
    }
    cell = row;
  } else if (question.questType) {
    cell = answerCell(table, indexPath);
  }
  if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCell::Style::defaultStyle, std::nullopt);
  cell->selectionStyle = UITableViewCell::SelectionStyle::none;
  if (auto screen = delegate.lock()) screen->setNextButtonEnabled(question.isAnswered);
  return cell;
}

std::shared_ptr<UITableViewCell> MedicineSurveyViewModel::answerCell(UITableView& table, IndexPath indexPath) {
  auto self = shared_from_this();
  const bool stored = !question.screeningAnswer.empty();
  switch (*question.questType) {
    case MedQuesTypes::MCQ:
    case MedQuesTypes::Dichotomous:
      return optionCell(table, indexPath);
    case MedQuesTypes::TextSelection:
    case MedQuesTypes::Duration: {
      if (question.questType == MedQuesTypes::TextSelection && indexPath.row >= 2) return optionCell(table, indexPath);
      auto cell = table.dequeueReusableCell<TextOptTableViewCell>(TextOptTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      cell->delegate = std::static_pointer_cast<TextOptTableViewCellDelegate>(self);
      drawValue(*cell, question.questType == MedQuesTypes::Duration);
      return cell;
    }
    case MedQuesTypes::OpenEnd: {
      auto cell = table.dequeueReusableCell<OpenEndTableViewCell>(OpenEndTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      cell->emailTextView->setHidden(true);
      cell->blankTextField->setHidden(false);
      cell->delegate = std::static_pointer_cast<OpenEndTableViewCellDelegate>(self);
      if (stored) {
        setFieldText(*cell->blankTextField, question.screeningAnswer);
        question.answerStr = question.screeningAnswer;
        question.isAnswered = true;
      } else {
        if (!cell->blankTextField->isFirstResponder()) {
          cell->blankTextField->setText("");
          cell->textFieldStr.clear();
        }
        question.answerStr = cell->textFieldStr;
      }
      return cell;
    }
    case MedQuesTypes::Date: {
      auto cell = table.dequeueReusableCell<FreeTextTableViewCell>(FreeTextTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      cell->delegate = std::static_pointer_cast<FreeTextTableViewCellDelegate>(self);
      if (stored) {
        cell->dateField->setText(!question.textFieldStr.empty()
                                     ? question.textFieldStr
                                     : formatMilliseconds(storedMilliseconds(question.screeningAnswer), "MM/dd/yyyy"));
        question.isAnswered = true;
      } else {
        cell->dateField->setText("");
        question.answerStr = cell->textFieldStr;
      }
      return cell;
    }
    case MedQuesTypes::Search: {
      auto cell = table.dequeueReusableCell<SearchTableViewCell>(SearchTableViewCell::nibName, indexPath);
      if (!cell) return nullptr;
      cell->delegate = std::static_pointer_cast<SearchTableViewCellDelegate>(self);
      cell->searchTextfield->setText(stored ? question.screeningAnsDes : "");
      if (stored) question.isAnswered = true;
      return cell;
    }
    case MedQuesTypes::Frequency: {
      auto cell = table.dequeueReusableCell<FrequencyTableViewCell>(FrequencyTableViewCell::identifier, indexPath);
      if (!cell) return nullptr;
      cell->delegate = std::static_pointer_cast<FrequencyTableViewCellDelegate>(self);
      drawFrequency(*cell);
      return cell;
    }
    default:
      return nullptr;
  }
}

std::shared_ptr<UITableViewCell> MedicineSurveyViewModel::optionCell(UITableView& table, IndexPath indexPath) {
  const std::size_t index = static_cast<std::size_t>(indexPath.row - 1);
  if (index >= question.choices.size()) return nullptr;
  auto cell = table.dequeueReusableCell<DichotomousTableViewCell>(DichotomousTableViewCell::identifier, indexPath);
  if (!cell) return nullptr;
  const MedicineChoice& option = question.choices[index];
  const std::string id = MedicineQuestion::idText(option);
  const bool chosen = question.answerStr.empty() ? question.screeningAnswer == id : question.answerStr == id;
  cell->ansLbl->setText(option.choice);
  cell->ansLbl->setTextColor(chosen ? platform::UIColor::white() : platform::UIColor::black());
  cell->ansView->setBackgroundColor(chosen ? appCyan() : appLightGray());
  if (!chosen) return cell;
  question.isAnswered = true;
  if (question.questType == MedQuesTypes::Dichotomous) {
    question.answerStr = id;
    question.answerDescription = option.choice.value_or("");
  }
  return cell;
}

void MedicineSurveyViewModel::drawFrequency(FrequencyTableViewCell& cell) {
  cell.isFromHistory = false;
  cell.isHeightSel = false;
  cell.otherTimesField->setHidden(false);
  cell.downArrImgView->setHidden(false);
  cell.dropDownLbl->setText("Select frequency");
  cell.timesLLbl->setText("times every");
  if (drawFrequencyRow(cell, question.screeningAnswer, question.answerUnit, true)) question.isAnswered = true;
  if (question.screeningAnswer.empty()) question.answerStr.clear();
}

void MedicineSurveyViewModel::drawValue(TextOptTableViewCell& cell, bool duration) {
  if (auto composed = drawValueRow(cell, question.screeningAnswer, question.textFieldStr, question.answerUnit,
                                   duration ? "Select Duration" : "Select Unit", !duration)) {
    question.answerStr = *composed;
  }
  if (!question.screeningAnswer.empty()) question.isAnswered = true;
}

// The platform sizes no row by its content: the question row is measured, the other rows have
// the heights their cells are laid out for.
CGFloat MedicineSurveyViewModel::heightForRowAt(UITableView& table, IndexPath indexPath) {
  const std::optional<MedQuesTypes> type = rowType(question.cellType);
  if (indexPath.row == 0 || !type) {
    return questionRowHeight(table, question.questListData);
  }
  const bool option = type == MedQuesTypes::MCQ || type == MedQuesTypes::Dichotomous ||
                      (type == MedQuesTypes::TextSelection && indexPath.row >= 2);
  return option ? kOptionRowHeight : kAnswerRowHeight;
}

void MedicineSurveyViewModel::didSelectRowAt(UITableView& table, IndexPath indexPath) {
  question.tapRow(static_cast<std::size_t>(indexPath.row));
  table.reloadData();
}

void MedicineSurveyViewModel::blankTextDidEndEditing(OpenEndTableViewCell&, const std::string& text) {
  reportNextEnabled(question.textDidEndEditing(text));
}

void MedicineSurveyViewModel::showDatePicker(FreeTextTableViewCell&, const std::string&) { reloadScreen("DATE"); }

void MedicineSurveyViewModel::frequencyDidChange(FrequencyTableViewCell&, const std::string& text,
                                                 const std::string& count, const std::string& interval) {
  reportNextEnabled(question.frequencyDidChange(text, count, interval));
}

void MedicineSurveyViewModel::heightDidChange(FrequencyTableViewCell&, const std::string&, const std::string&,
                                              const std::string&) {}

void MedicineSurveyViewModel::showUnitOptions(FrequencyTableViewCell&, const std::string&) {
  reloadScreen("FREQUENCY");
}

void MedicineSurveyViewModel::valueDidEndEditing(TextOptTableViewCell&, const std::string& text) {
  reportNextEnabled(question.valueDidEndEditing(text));
}

void MedicineSurveyViewModel::showUnitOptions(TextOptTableViewCell&, const std::string&) {
  if (auto type = question.valueUnitListType()) reloadScreen(*type);
}

void MedicineSurveyViewModel::didTapSearchField(SearchTableViewCell&, bool) { reloadScreen("SEARCH"); }

}  // namespace app
