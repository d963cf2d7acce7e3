#include "platform/ui/text/text_range.h"

#include <algorithm>

#include "platform/graphics/utf8.h"

namespace platform {

std::size_t characterCount(std::string_view text) { return decodeUtf8(text).size(); }

std::string replacingCharacters(std::string_view text, NSRange range, std::string_view replacement) {
  std::u32string scalars = decodeUtf8(text);
  const std::size_t start = std::min(range.location, scalars.size());
  const std::size_t length = std::min(range.length, scalars.size() - start);
  scalars.replace(start, length, decodeUtf8(replacement));
  return encodeUtf8(scalars);
}

}  // namespace platform
