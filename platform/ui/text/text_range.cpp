#include "platform/ui/text/text_range.h"

#include <algorithm>


namespace platform {

namespace {

bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

// Steps over each character's lead byte and the continuation bytes after it, without decoding.
std::size_t byteOffsetOf(std::string_view text, std::size_t index) {
  std::size_t at = 0;
  for (std::size_t passed = 0; at < text.size() && passed < index; ++passed) {
    ++at;
    while (at < text.size() && continuesCharacter(text[at])) ++at;
  }
  return at;
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    ++at;
    while (at < text.size() && continuesCharacter(text[at])) ++at;
  }
  return count;
}

// Works on the bytes: a keystroke in a long text costs a walk over it, not a copy of it into
// scalars and back.
std::string replacingCharacters(std::string_view text, NSRange range, std::string_view replacement) {
  const std::size_t start = byteOffsetOf(text, range.location);
  const std::size_t end = start + byteOffsetOf(text.substr(start), range.length);
  std::string replaced;
  replaced.reserve(text.size() - (end - start) + replacement.size());
  replaced.append(text.substr(0, start));
  replaced.append(replacement);
  replaced.append(text.substr(end));
  return replaced;
}

}  // namespace platform
