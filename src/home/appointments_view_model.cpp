#include "src/home/appointments_view_model.h"

namespace app {

void AppointmentsViewModel::handleStudyTeamListResponse(const std::optional<StudyTeamListDataModel>& reply,
                                                        const std::optional<FailureModel>& failure,
                                                        const std::optional<std::string>& errorText,
                                                        const Completion& completion) {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (errorText) return completion(*errorText, std::nullopt);
  if (!reply) return;
  studyTeamListData.insert(studyTeamListData.end(), reply->data.begin(), reply->data.end());
  completion(std::nullopt, studyTeamListData);
}

}  // namespace app
