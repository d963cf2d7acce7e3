/*
 * Decodes UTF-8 strictly, one sequence at a time; the whole-text check steps forward by the length
 * each decode returns.
 */
#include "server/utf8.h"

namespace study_server {

// `at` must lie below text.size(): the lead byte is read before the length check.
std::optional<std::pair<char32_t, std::size_t>> codePointAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return std::pair{static_cast<char32_t>(lead), std::size_t{1}};
  const std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) return std::nullopt;
  // The mask keeps the lead byte's payload: E2 82 AC has length 3 and mask 0x0F, giving 0x2, 0x82,
  // then 0x20AC.
  char32_t point = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next >> 6) != 0x2) return std::nullopt;
    point = (point << 6) | (next & 0x3F);
  }
  constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < shortest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
  return std::pair{point, length};
}

bool isUTF8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = codePointAt(text, at);
    if (!decoded) return false;
    at += decoded->second;
  }
  return true;
}

}  // namespace study_server
