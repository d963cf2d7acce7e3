#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace app {

// "selfEstimationId" comes as a number in one reply and as a text in another, so its members
// keep the JSON value and read it through these. A value of any other kind reads as absent.
std::optional<std::string> selfEstimationIdText(const std::optional<nlohmann::json>& value);
// A text counts only when it is a whole decimal number in range, such as "12".
std::optional<std::int64_t> selfEstimationIdNumber(const std::optional<nlohmann::json>& value);

}  // namespace app
