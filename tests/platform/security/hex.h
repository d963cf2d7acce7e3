#pragma once

#include <string_view>

#include "platform/foundation/data.h"

namespace security_test {

// Known-answer vectors are published as hex; blanks between groups are allowed.
inline platform::Data fromHex(std::string_view hex) {
  auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  platform::Data bytes;
  for (std::size_t i = 0; i < hex.size(); ++i) {
    if (hex[i] == ' ') continue;
    bytes.push_back(static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    ++i;
  }
  return bytes;
}

}  // namespace security_test
