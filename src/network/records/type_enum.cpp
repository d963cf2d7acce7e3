/*
 * Turns the two calendar item kinds into JSON text and back. Decoding can fail in two ways: a node
 * that is not text passes on the decoder's error, and an unknown text gives a dataCorrupted error
 * that quotes it.
 */
#include "src/network/records/type_enum.h"

#include <string>

#include "platform/foundation/coding/json_decoder.h"

namespace app {

std::string_view toString(TypeEnum value) {
  switch (value) {
    case TypeEnum::appointment:
      return "appointment";
    case TypeEnum::task:
      // Leaves the switch for the shared return, which also serves any value without a case.
      break;
  }
  return "task";
}

bool fromString(std::string_view text, TypeEnum& out) {
  // Spellings come from toString, and the match is exact, so "Task" fails. A new kind needs a
  // place in this list and a case above, or it would be written as "task".
  for (TypeEnum kind : {TypeEnum::appointment, TypeEnum::task}) {
    if (text == toString(kind)) {
      out = kind;
      return true;
    }
  }
  return false;
}

bool velmDecode(const nlohmann::json& node, TypeEnum& out, std::optional<platform::DecodingError>& error) {
  auto text = platform::JSONDecoder::decode<std::string>(node);
  if (!text) {
    error = text.error();
    return false;
  }
  if (fromString(text.value(), out)) return true;
  error = platform::DecodingError(platform::DecodingError::Kind::dataCorrupted,
                                  "Cannot initialize TypeEnum from invalid String value " + text.value());
  return false;
}

nlohmann::ordered_json velmEncode(const TypeEnum& value) { return std::string(toString(value)); }

}  // namespace app
