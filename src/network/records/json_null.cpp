/*
 * Reads and writes a member whose sole legal value is null: decoding reports anything else through
 * `error`, and encoding gives null back.
 */
#include "src/network/records/json_null.h"

namespace app {

bool velmDecode(const nlohmann::json& node, JSONNull&, std::optional<platform::DecodingError>& error) {
  if (node.is_null()) return true;
  error = platform::DecodingError(platform::DecodingError::Kind::typeMismatch, "Wrong type for JSONNull");
  return false;
}

nlohmann::ordered_json velmEncode(const JSONNull&) { return nullptr; }

}  // namespace app
