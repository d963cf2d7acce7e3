/*
 * Reads the participant's user id and selected study back from the user defaults. An entry that is
 * absent or of an unusable type comes back as nullopt, so callers have one case to handle.
 */
#include "src/medications/stored_participant.h"

#include <cmath>

#include "platform/foundation/user_defaults.h"
#include "src/app/session_store.h"

namespace app {

std::optional<std::int64_t> storedUserId() {
  auto stored = platform::UserDefaults::standard().object(SessionKey::userId);
  if (!stored) return std::nullopt;
  if (const auto* whole = stored->as<std::int64_t>()) return *whole;
  // 2^63 itself is out of range, so the bound is exclusive.
  if (const auto* real = stored->as<double>();
      real && std::trunc(*real) == *real && std::abs(*real) < 9223372036854775808.0) {
    // The checks above keep this cast defined: 42.0 gives 42, while 42.5, NaN and infinity fall
    // through to nullopt.
    return static_cast<std::int64_t>(*real);
  }
  return std::nullopt;
}

std::optional<std::string> storedStudyId() {
  auto stored = platform::UserDefaults::standard().object(SessionKey::studySelected);
  const std::string* text = stored ? stored->as<std::string>() : nullptr;
  if (!text) return std::nullopt;
  return *text;
}

}  // namespace app
