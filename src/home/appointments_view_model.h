#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/network/records/failure_model.h"
#include "src/network/records/study_team_list_data_model.h"

namespace app {

// The study team a participant can book, as fetched for the appointment screen.
class AppointmentsViewModel {
 public:
  using Completion = std::function<void(std::optional<std::string> errorText,
                                        std::optional<std::vector<StudyTeamListModel>> members)>;

  std::vector<StudyTeamListModel> studyTeamListData;

  // A failure's message or the text, else the members appended to the list and the whole list.
  void handleStudyTeamListResponse(const std::optional<StudyTeamListDataModel>& reply,
                                   const std::optional<FailureModel>& failure,
                                   const std::optional<std::string>& errorText, const Completion& completion);
};

}  // namespace app
