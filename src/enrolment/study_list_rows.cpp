/*
 * Feeds the study list's table from the shared view model and sends scrolling and row taps back to
 * it. Each cell is filled by position from studyListData, with its caption chosen by
 * studyButtonTitle from the status, the image count and the stored waiting choice. The rows hold
 * no list of their own, so what the table shows is whatever the model holds when it asks.
 */
#include "src/enrolment/study_list_rows.h"

#include "src/enrolment/study_routing.h"

namespace app {

int StudyListRows::numberOfRowsInSection(platform::UITableView&, int) {
  return static_cast<int>(model_->studyListData.size());
}

std::shared_ptr<platform::UITableViewCell> StudyListRows::cellForRowAt(platform::UITableView& table,
                                                                       platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<ListOfStudiesTableViewCell>(ListOfStudiesTableViewCell::identifier, indexPath);
  const auto row = static_cast<std::size_t>(indexPath.row);
  // Both checks come before any label is touched: a failed dequeue returns null, and a row past
  // the end returns the cell unfilled.
  if (!cell || row >= model_->studyListData.size()) return cell;
  const StudyListModel& record = model_->studyListData[row];
  cell->studyTitleLbl->setText(record.study ? record.study->title : "");
  cell->studyDesLbl->setText(record.study ? record.study->studyDescription : "");
  cell->selIndex = indexPath.row;
  cell->delegate = std::static_pointer_cast<ListOfStudiesTableViewCellDelegate>(shared_from_this());
  // A reused row shows the caption of the study it showed before unless the status names one.
  cell->screenQuesBtn->setTitle(ListOfStudiesTableViewCell::defaultButtonTitle, platform::UIControlStateNormal);
  if (!record.study) return cell;
  const std::string& status = record.study->studyStatus;
  if (status == "0" || status == "1") cell->screenQuesBtn->setEnabled(true);
  // Statuses "0", "1" and "9" give no title, so the default caption set above stays.
  if (auto title = studyButtonTitle(status, record.userImageCount, storedShowWaitingScreen())) {
    cell->screenQuesBtn->setTitle(*title, platform::UIControlStateNormal);
  }
  return cell;
}

void StudyListRows::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  model_->handleScroll(scrollView.contentOffset().y);
}

void StudyListRows::selectStudy(int studyNumber) { model_->selectStudy(studyNumber); }

}  // namespace app
