#include "src/home/appointments_view_model.h"

namespace app {

const std::vector<StudyTeamListModel>& AppointmentsViewModel::addStudyTeam(const StudyTeamListDataModel& reply) {
  studyTeamListData.insert(studyTeamListData.end(), reply.data.begin(), reply.data.end());
  return studyTeamListData;
}

}  // namespace app
