#pragma once

#include <optional>
#include <string>

#include "platform/foundation/user_defaults.h"

namespace app {

// Writes a session value, or removes the key when the reply left the value out, so no value of
// an earlier participant stays behind.
template <typename T>
void storeOrRemove(const std::optional<T>& value, const char* key) {
  auto& defaults = platform::UserDefaults::standard();
  if (value) {
    defaults.set(*value, key);
  } else {
    defaults.removeObject(key);
  }
}

// The study id as the session keeps it: its decimal text, "0" when the reply has none.
inline std::string studySelectedText(const std::optional<std::int64_t>& studyId) {
  return studyId ? std::to_string(*studyId) : "0";
}

}  // namespace app
