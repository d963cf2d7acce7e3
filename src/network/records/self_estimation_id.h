#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "platform/foundation/coding/codable.h"

namespace app {

// The photograph list's "selfEstimationId" decodes from a text or a whole Int64 number; any
// other JSON value (a Boolean, an object, an array, a fraction) fails the whole reply, as a
// wrong type does anywhere else. The saved estimate's own reply takes a number only.
struct SelfEstimationId {
  std::variant<std::int64_t, std::string> value;
};

bool velmDecode(const nlohmann::json& node, SelfEstimationId& out, std::optional<platform::DecodingError>& error);
nlohmann::ordered_json velmEncode(const SelfEstimationId& id);

// The text as it came, or the number in decimal.
std::optional<std::string> selfEstimationIdText(const std::optional<SelfEstimationId>& id);

}  // namespace app
