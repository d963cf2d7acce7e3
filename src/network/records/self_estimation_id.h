#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "platform/foundation/coding/codable.h"

namespace app {

// "selfEstimationId" comes as a number in one reply and as a text in another, so either
// decodes; any other JSON value (a Boolean, an object, an array, a number that is not a whole
// Int64) fails the whole reply, as a wrong type does anywhere else.
struct SelfEstimationId {
  std::variant<std::int64_t, std::string> value;
};

bool velmDecode(const nlohmann::json& node, SelfEstimationId& out, std::optional<platform::DecodingError>& error);
nlohmann::ordered_json velmEncode(const SelfEstimationId& id);

// The text as it came, or the number in decimal.
std::optional<std::string> selfEstimationIdText(const std::optional<SelfEstimationId>& id);
// The number, or a text that is a whole decimal number in range, such as "12".
std::optional<std::int64_t> selfEstimationIdNumber(const std::optional<SelfEstimationId>& id);

}  // namespace app
