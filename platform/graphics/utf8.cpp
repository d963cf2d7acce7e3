/*
 * Converts between UTF-8 bytes and Unicode scalars, in both directions. Decoding goes on past
 * malformed input by putting a replacement scalar in its place.
 */
#include "platform/graphics/utf8.h"

namespace platform {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string scalars;
  scalars.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Length 0 means a byte that cannot lead, such as a stray continuation byte. A sequence cut
    // off by the end of the text lands here too, one replacement for each of its bytes.
    if (length == 0 || i + length > text.size()) {
      scalars.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits: for E2 82 AC it is 0x0F, giving 0x2, then 0x82, then
    // 0x20AC.
    char32_t scalar = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      scalar = (scalar << 6) | (next & 0x3F);
    }
    if (!valid) {
      scalars.push_back(kReplacement);
      // Only the lead is passed over, so in E2 41 the 'A' is still decoded.
      ++i;
      continue;
    }
    scalars.push_back(scalar);
    i += length;
  }
  return scalars;
}

std::string encodeUtf8(std::u32string_view scalars) {
  std::string text;
  text.reserve(scalars.size());
  for (char32_t c : scalars) {
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      text += static_cast<char>(0xE0 | (c >> 12));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (c >> 18));
      text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

}  // namespace platform
