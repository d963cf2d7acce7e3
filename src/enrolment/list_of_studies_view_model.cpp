#include "src/enrolment/list_of_studies_view_model.h"

#include "platform/foundation/log.h"
#include "platform/foundation/user_defaults.h"
#include "src/base/session_store.h"
#include "src/enrolment/study_routing.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/network/router.h"

namespace app {

void ListOfStudiesViewModel::fetchStudies(ListCompletion completion) {
  std::weak_ptr<ListOfStudiesViewModel> weak = weak_from_this();
  Router router;
  router.requestData(
      WebApiType::FetchAllStudy(), [weak, completion](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
        DataViewModel::decodeStudyList(
            body, response, failure,
            [weak, completion](std::optional<StudyDataModel> model, std::optional<FailureModel> envelope,
                               std::optional<std::string> errorText) {
              if (auto self = weak.lock()) {
                self->handleStudyListResponse(std::move(model), std::move(envelope), std::move(errorText), completion);
              }
            });
      });
}

void ListOfStudiesViewModel::handleStudyListResponse(std::optional<StudyDataModel> model,
                                                     std::optional<FailureModel> failure,
                                                     std::optional<std::string> errorText,
                                                     const ListCompletion& completion) {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (!model) return completion(std::nullopt, errorText.value_or(reply_texts::unexpectedReply));
  // Appended, not replaced: a screen fetches once.
  studyListData.insert(studyListData.end(), model->data.begin(), model->data.end());
  completion(std::nullopt, std::nullopt);
}

int ListOfStudiesViewModel::numberOfRowsInSection(platform::UITableView&, int) {
  return static_cast<int>(studyListData.size());
}

std::shared_ptr<platform::UITableViewCell> ListOfStudiesViewModel::cellForRowAt(platform::UITableView& table,
                                                                                platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<ListOfStudiesTableViewCell>(ListOfStudiesTableViewCell::identifier, indexPath);
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (!cell || row >= studyListData.size()) return cell;
  const StudyListModel& record = studyListData[row];
  cell->studyTitleLbl->setText(record.study ? record.study->title : "");
  cell->studyDesLbl->setText(record.study ? record.study->studyDescription : "");
  cell->selIndex = indexPath.row;
  cell->delegate = std::static_pointer_cast<ListOfStudiesTableViewCellDelegate>(shared_from_this());
  // A reused row shows the caption of the study it showed before unless the status names one.
  cell->screenQuesBtn->setTitle(ListOfStudiesTableViewCell::defaultButtonTitle, platform::UIControlStateNormal);
  if (!record.study) return cell;
  const std::string& status = record.study->studyStatus;
  if (status == "0" || status == "1") cell->screenQuesBtn->setEnabled(true);
  if (auto title = studyButtonTitle(status, record.userImageCount, storedShowWaitingScreen())) {
    cell->screenQuesBtn->setTitle(*title, platform::UIControlStateNormal);
  }
  return cell;
}

void ListOfStudiesViewModel::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  handleScroll(scrollView.contentOffset().y);
}

void ListOfStudiesViewModel::selectStudy(int studyNumber) {
  platform::Log::debug("Study selected: " + std::to_string(studyNumber));
  platform::UserDefaults::standard().set(std::to_string(studyNumber), SessionKey::studySelected);
  const auto index = static_cast<std::size_t>(studyNumber - 1);
  if (studyNumber < 1 || index >= studyListData.size()) return;
  const StudyListModel& record = studyListData[index];
  studyStatus = record.study ? record.study->studyStatus : "";
  if (!record.userImageCount) return;
  reloadScreen(std::to_string(studyNumber), studyStatus, std::to_string(*record.userImageCount));
}

}  // namespace app
