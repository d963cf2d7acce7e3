#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/foundation/coding/codable.h"

namespace app {

// Stands for a reply member that the back end always sends as null. Only null decodes; any
// other value fails the whole reply, so a change on the back end is noticed, not ignored.
struct JSONNull {
  friend bool operator==(const JSONNull&, const JSONNull&) { return true; }
};

bool velmDecode(const nlohmann::json& node, JSONNull& out, std::optional<platform::DecodingError>& error);
nlohmann::ordered_json velmEncode(const JSONNull& value);

}  // namespace app

template <>
struct std::hash<app::JSONNull> {
  std::size_t operator()(const app::JSONNull&) const noexcept { return std::hash<int>{}(0); }
};
