#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where each character a reader sees ends in a UTF-8 text (a grapheme cluster: a letter with its
// accents, an emoji with its modifiers, joined members and flag halves), in bytes, in order; the
// last is the text's size. Empty for an empty text. A malformed byte is a character of its own.
std::vector<std::size_t> characterEnds(std::string_view text);

// The first character a reader sees in a UTF-8 text, as the text's `first`; empty for an empty text.
std::string firstCharacter(std::string_view text);

}  // namespace platform
