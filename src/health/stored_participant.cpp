/*
 * Joins the stored user id and study into one value, or gives none when either is missing.
 */
#include "src/health/stored_participant.h"

#include "src/base/session_store.h"

namespace app {

std::optional<StoredParticipant> storedParticipant() {
  const auto userId = storedUserId();
  const auto studyId = storedStudyId();
  if (!userId || !studyId) return std::nullopt;
  return StoredParticipant{*userId, *studyId};
}

}  // namespace app
