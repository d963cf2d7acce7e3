#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The study id as the session keeps it: its decimal text, "0" when the reply has none.
inline std::string studySelectedText(const std::optional<std::int64_t>& studyId) {
  return studyId ? std::to_string(*studyId) : "0";
}

}  // namespace app
