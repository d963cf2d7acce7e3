#include "src/base/hex_color.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace app {

namespace {

bool isLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Reads hex digits from the start, stopping at the first other character, as a scanner does;
// digits past 32 bits are dropped from the top.
std::uint32_t scanHex(std::string_view text) {
  std::uint32_t value = 0;
  for (char c : text) {
    const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::uint32_t digit = 0;
    if (lower >= '0' && lower <= '9') {
      digit = static_cast<std::uint32_t>(lower - '0');
    } else if (lower >= 'a' && lower <= 'f') {
      digit = static_cast<std::uint32_t>(lower - 'a' + 10);
    } else {
      break;
    }
    value = (value << 4) | digit;
  }
  return value;
}

}  // namespace

platform::UIColor colorFromHexString(std::string_view text) {
  std::size_t start = 0, end = text.size();
  while (start < end && !isLetterOrDigit(text[start])) ++start;
  while (end > start && !isLetterOrDigit(text[end - 1])) --end;
  const std::string_view trimmed = text.substr(start, end - start);
  const std::uint32_t value = scanHex(trimmed);
  std::uint32_t a = 255, r = 0, g = 0, b = 0;
  switch (trimmed.size()) {
    case 8:
      a = value >> 24;
      [[fallthrough]];
    case 6:
      r = (value >> 16) & 0xFF;
      g = (value >> 8) & 0xFF;
      b = value & 0xFF;
      break;
    case 3:
      r = ((value >> 8) & 0xF) * 17;
      g = ((value >> 4) & 0xF) * 17;
      b = (value & 0xF) * 17;
      break;
    default:
      a = 1;
      r = 1;
      g = 1;
      b = 0;
  }
  return platform::UIColor(r / 255.0, g / 255.0, b / 255.0, a / 255.0);
}

}  // namespace app
