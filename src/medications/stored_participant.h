#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The participant's user id as stored, when it reads as a whole number.
std::optional<std::int64_t> storedUserId();
// The selected study's id text as stored; none when it is absent or not a text.
std::optional<std::string> storedStudyId();

}  // namespace app
