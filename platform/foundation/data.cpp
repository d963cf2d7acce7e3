/*
 * Turns bytes into text in two ways: as UTF-8, refused as a whole if one sequence is malformed, or
 * as lowercase hex.
 */
#include "platform/foundation/data.h"

namespace platform {
namespace {

bool isContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Well-formed UTF-8 per RFC 3629: shortest forms only, no surrogates, nothing past U+10FFFF.
bool isWellFormedUtf8(const Data& bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t lead = bytes[i];
    std::size_t length;
    // Four lead bytes narrow the range of the second byte: E0 and F0 raise the minimum to bar
    // overlong forms, ED lowers the maximum to bar surrogates, and F4 lowers it to stop at
    // U+10FFFF. So E0 80 80 fails, as 80 is below A0.
    std::uint8_t secondMin = 0x80, secondMax = 0xBF;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) secondMin = 0xA0;
      if (lead == 0xED) secondMax = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) secondMin = 0x90;
      if (lead == 0xF4) secondMax = 0x8F;
    } else {
      return false;
    }
    // A sequence cut off at the end is refused here, before the reads below could pass the last
    // byte.
    if (bytes.size() - i < length) return false;
    if (length > 1 && (bytes[i + 1] < secondMin || bytes[i + 1] > secondMax)) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if (!isContinuation(bytes[i + k])) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

std::optional<std::string> utf8String(const Data& data) {
  if (!isWellFormedUtf8(data)) return std::nullopt;
  return stringFromData(data);
}

std::string lowercaseHex(const Data& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    // The high half goes first: 0x2F gives "2f".
    hex.push_back(digits[byte >> 4]);
    hex.push_back(digits[byte & 0x0f]);
  }
  return hex;
}

}  // namespace platform
