#pragma once

#include <cstdint>
#include <optional>

#include "server/study_state.h"

namespace study_server {

// Where a participant stands in the demo study (the status numbers of the study list).
struct Participation {
  std::int64_t status = 0;  // 0 invited, 1 screening, 2 screened, 3 approved, 9 enrolled
  std::optional<std::int64_t> screenedAt;
  std::optional<std::int64_t> enrolledAt;
  std::int64_t screeningPhotos = 0;
};

// Reads the participant's standing, first moving a screened participant with photographs to
// approved once the approval delay has passed.
Participation participation(StudyState& state, std::int64_t userId);
void setStatus(StudyState& state, std::int64_t userId, std::int64_t status);

}  // namespace study_server
