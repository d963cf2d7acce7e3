#pragma once

#include <vector>

#include "src/network/records/study_team_list_data_model.h"

namespace app {

// The study team a participant can book, as fetched for the appointment screen.
class AppointmentsViewModel {
 public:
  std::vector<StudyTeamListModel> studyTeamListData;

  // Appends the reply's members to the list and gives the whole list.
  const std::vector<StudyTeamListModel>& addStudyTeam(const StudyTeamListDataModel& reply);
};

}  // namespace app
