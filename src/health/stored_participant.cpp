#include "src/health/stored_participant.h"

#include "platform/foundation/user_defaults.h"
#include "src/app/session_store.h"

namespace app {

std::optional<std::int64_t> storedUserId() {
  const auto stored = platform::UserDefaults::standard().object(SessionKey::userId);
  const auto* userId = stored ? stored->as<std::int64_t>() : nullptr;
  return userId ? std::optional(*userId) : std::nullopt;
}

std::optional<StoredParticipant> storedParticipant() {
  const auto userId = storedUserId();
  const auto studyId = platform::UserDefaults::standard().stringForKey(SessionKey::studySelected);
  if (!userId || !studyId) return std::nullopt;
  return StoredParticipant{*userId, *studyId};
}

}  // namespace app
