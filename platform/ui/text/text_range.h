#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A range of characters in editable text. Characters are Unicode scalars, so a multi-byte
// character counts once.
struct NSRange {
  std::size_t location = 0;
  std::size_t length = 0;
  bool operator==(const NSRange&) const = default;
};

std::size_t characterCount(std::string_view text);
// Where the character `index` starts, in bytes; past the end, the text's length.
std::size_t byteOffsetOf(std::string_view text, std::size_t index);
// `text` with the characters in `range` (clamped to the text) replaced by `replacement`.
std::string replacingCharacters(std::string_view text, NSRange range, std::string_view replacement);

}  // namespace platform
