#pragma once

#include <string>
#include <string_view>

namespace platform {

// The first character a reader sees in a UTF-8 text (a grapheme cluster: a letter with its
// accents, an emoji with its modifiers), as the text's `first`; empty for an empty text.
std::string firstCharacter(std::string_view text);

}  // namespace platform
