/*
 * Reads and writes an id that is either text or a whole number, keeping the kind that arrived in a
 * variant, so encoding gives back the same JSON type.
 */
#include "src/network/records/self_estimation_id.h"

#include "platform/foundation/coding/json_decoder.h"

namespace app {

bool velmDecode(const nlohmann::json& node, SelfEstimationId& out, std::optional<platform::DecodingError>& error) {
  // Text is kept without parsing: "12" stays the string "12", while a bare 12 becomes an integer.
  if (node.is_string()) {
    out.value = node.get<std::string>();
    return true;
  }
  // Anything else is read as the decoder reads an integer, with its failure.
  auto number = platform::JSONDecoder::decode<std::int64_t>(node);
  if (!number) {
    error = number.error();
    return false;
  }
  out.value = number.value();
  return true;
}

nlohmann::ordered_json velmEncode(const SelfEstimationId& id) {
  return std::visit([](const auto& value) { return nlohmann::ordered_json(value); }, id.value);
}

std::optional<std::string> selfEstimationIdText(const std::optional<SelfEstimationId>& id) {
  if (!id) return std::nullopt;
  // get_if gives null when the variant holds text, so the std::get after it cannot throw.
  if (const auto* number = std::get_if<std::int64_t>(&id->value)) return std::to_string(*number);
  return std::get<std::string>(id->value);
}

}  // namespace app
