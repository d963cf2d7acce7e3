#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The stored numeric user id and selected study, when both are there.
struct StoredParticipant {
  std::int64_t userId;
  std::string studyId;
};
std::optional<StoredParticipant> storedParticipant();

}  // namespace app
