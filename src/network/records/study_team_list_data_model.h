#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One active member of the study team, who can be booked for an appointment.
struct StudyTeamListModel {
  std::optional<std::string> lastName;
  std::optional<std::string> firstName;
  std::optional<std::int64_t> id;
  std::optional<std::string> email;
};
VELM_CODABLE(StudyTeamListModel, (lastName, "lastName"), (firstName, "firstName"), (id, "id"), (email, "email"));

// The reply of GetStudyTeamList.
struct StudyTeamListDataModel {
  std::vector<StudyTeamListModel> data;
};
VELM_CODABLE(StudyTeamListDataModel, (data, "data"));

}  // namespace app
