#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "platform/foundation/coding/codable.h"

namespace app {

// The kind of a calendar item. Any other text fails the whole reply.
enum class TypeEnum { appointment, task };

std::string_view toString(TypeEnum value);
// False, leaving `out` as it was, for a text that names no kind.
bool fromString(std::string_view text, TypeEnum& out);

bool velmDecode(const nlohmann::json& node, TypeEnum& out, std::optional<platform::DecodingError>& error);
nlohmann::ordered_json velmEncode(const TypeEnum& value);

}  // namespace app
