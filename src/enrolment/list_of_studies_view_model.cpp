/*
 * Keeps the study list and turns a tapped row into a routing call. A successful reply fills
 * studyListData, and selectStudy later reads it by position and reports through reloadScreen.
 */
#include "src/enrolment/list_of_studies_view_model.h"

#include "platform/foundation/log.h"
#include "src/base/session_store.h"
#include "src/enrolment/study_routing.h"

namespace app {

void ListOfStudiesViewModel::handleStudyListResponse(const std::optional<StudyDataModel>& reply,
                                                     const std::optional<FailureModel>& failure,
                                                     const std::optional<std::string>&, const Completion& completion) {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (!reply) return;
  // Stored before the completion runs, so a screen that redraws from it finds the new rows.
  studyListData = reply->data;
  completion(std::nullopt, reply);
}

void ListOfStudiesViewModel::selectStudy(int studyNumber) {
  platform::Log::debug("Study selected: " + std::to_string(studyNumber));
  Stored::studySelected.set(std::to_string(studyNumber));
  // Position 3 reads index 2; position 0 would wrap to a huge index, and the check below returns
  // for it.
  const auto index = static_cast<std::size_t>(studyNumber - 1);
  if (studyNumber < 1 || index >= studyListData.size()) return;
  const StudyListModel& record = studyListData[index];
  studyStatus = record.study ? record.study->studyStatus : "";
  if (!record.userImageCount) return;
  reloadScreen(std::to_string(studyNumber), studyStatus, std::to_string(*record.userImageCount));
}

}  // namespace app
