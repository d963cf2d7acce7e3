#pragma once

#include <cstddef>
#include <string>

namespace app {

// No address is longer (RFC 5321); a longer text is refused before it is looked at.
inline constexpr std::size_t kLongestEmail = 254;

// The e-mail check shared by sign-in, password reset and registration, of the whole text: one or
// more of the letters, digits and ".!#$%&'*+/=?^_`{|}~-", "@", then dot-separated labels of one
// to sixty-three letters, digits and hyphens that neither start nor end with a hyphen. Blanks are
// not trimmed, so a leading or trailing blank fails.
bool matchesEmailPattern(const std::string& text);

}  // namespace app
