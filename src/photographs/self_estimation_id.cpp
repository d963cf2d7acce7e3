/*
 * Reads an id that may arrive as a JSON text or number. The text form passes strings through
 * untouched, so "abc" is a text but has no number; other kinds go through the number reader, and
 * both readers give none on failure.
 */
#include "src/photographs/self_estimation_id.h"

#include <charconv>

#include "platform/foundation/coding/json_decoder.h"

namespace app {

std::optional<std::string> selfEstimationIdText(const std::optional<nlohmann::json>& value) {
  if (!value) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  if (auto number = selfEstimationIdNumber(value)) return std::to_string(*number);
  return std::nullopt;
}

std::optional<std::int64_t> selfEstimationIdNumber(const std::optional<nlohmann::json>& value) {
  if (!value) return std::nullopt;
  if (!value->is_string()) {
    // The decoder's own rule: whole and within 64 bits.
    auto number = platform::JSONDecoder::decode<std::int64_t>(*value);
    if (!number) return std::nullopt;
    return number.value();
  }
  const auto& text = value->get_ref<const std::string&>();
  std::int64_t number = 0;
  const char* end = text.data() + text.size();
  auto [stop, failure] = std::from_chars(text.data(), end, number);
  // The whole text must be consumed: "12" and "-3" pass, "12a" and " 12" do not.
  if (text.empty() || failure != std::errc() || stop != end) return std::nullopt;
  return number;
}

}  // namespace app
