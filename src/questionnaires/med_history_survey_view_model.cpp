#include "src/questionnaires/med_history_survey_view_model.h"

#include "platform/foundation/run_loop.h"
#include "platform/ui/view.h"

namespace app {

void MedHistorySurveyViewModel::applyMedHistoryReply(const MedHistorySurveyDataModel& model) {
  const MedHistorySurveyModel& step = model.data;
  question.applyStep(step);
  if (auto screen = delegate.lock()) {
    screen->showMedHistoryQuestion(question.questionId.value_or(0), question.isLastQues == true,
                                   step.message.value_or(""), step.information.value_or(""),
                                   std::to_string(question.indexQues), step.totalQuestions.value_or(0), false);
  }
}

void MedHistorySurveyViewModel::reportNextEnabled(std::optional<bool> enabled) {
  if (!enabled) return;
  if (auto screen = delegate.lock()) screen->setNextButtonEnabled(*enabled);
}

int MedHistorySurveyViewModel::numberOfRowsInSection(platform::UITableView&, int) {
  return static_cast<int>(question.choices.size()) + 1;
}

void MedHistorySurveyViewModel::didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) {
  question.tapRow(static_cast<std::size_t>(indexPath.row));
  table.reloadData();
}

void MedHistorySurveyViewModel::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  handleScroll(scrollView.contentOffset().y);
}

void MedHistorySurveyViewModel::reloadTable() {
  platform::UIView::animate(0, 0, 0, [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->reloadTableView(true);
  });
}

void MedHistorySurveyViewModel::blankTextDidEndEditing(OpenEndTableViewCell&, const std::string& text) {
  reportNextEnabled(question.textDidEndEditing(text));
}

void MedHistorySurveyViewModel::timesDidEndEditing(const std::string& text) {
  reportNextEnabled(question.textDidEndEditing(text));
}

void MedHistorySurveyViewModel::frequencyDidChange(FrequencyTableViewCell&, const std::string& text,
                                                   const std::string& count, const std::string&) {
  reportNextEnabled(question.frequencyDidChange(text, count));
}

void MedHistorySurveyViewModel::heightDidChange(FrequencyTableViewCell&, const std::string& text,
                                                const std::string& feet, const std::string& inches) {
  reportNextEnabled(question.heightDidChange(text, feet, inches));
}

void MedHistorySurveyViewModel::showUnitOptions(FrequencyTableViewCell&, const std::string&) {
  reloadScreen("FREQUENCY");
}

void MedHistorySurveyViewModel::valueDidEndEditing(TextOptTableViewCell&, const std::string& text) {
  reportNextEnabled(question.valueDidEndEditing(text));
}

void MedHistorySurveyViewModel::showUnitOptions(TextOptTableViewCell&, const std::string&) {
  if (auto type = question.valueUnitListType()) reloadScreen(*type);
}

void MedHistorySurveyViewModel::showDatePicker(FreeTextTableViewCell&, const std::string&) { reloadScreen("DATE"); }

void MedHistorySurveyViewModel::otherOptionTextDidEndEditing(const std::string& text, std::size_t index) {
  question.otherOptionTextDidEndEditing(text, index);
}

void MedHistorySurveyViewModel::selectOptionWithText(std::size_t index) {
  reportNextEnabled(question.selectOptionWithText(index));
  std::weak_ptr<MedHistorySurveyViewModel> weak = weak_from_this();
  platform::RunLoop::main().post([weak] {
    if (auto self = weak.lock()) self->reloadTable();
  });
}

void MedHistorySurveyViewModel::otherTextDidEndEditing(const std::string& text, std::size_t index) {
  question.otherTextDidEndEditing(text, index);
}

// The row is drawn again in place: reloading the table would take the focus from the field the
// participant is typing in.
void MedHistorySurveyViewModel::reloadOtherRow() {
  auto table = questionTable.lock();
  const std::optional<std::size_t> none = question.secondToLastChoice();
  if (!table || !none) return;
  auto cell = std::dynamic_pointer_cast<FreeTextCheckboxTableViewCell>(
      table->cellForRow(platform::IndexPath{0, static_cast<int>(*none) + 1}));
  if (cell) drawCheckbox(*cell, *none);
}

void MedHistorySurveyViewModel::selectOtherChoice(std::size_t index) {
  reportNextEnabled(question.selectOtherChoice(index));
}

}  // namespace app
