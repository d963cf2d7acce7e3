#pragma once

#include <cstddef>
#include <string>

namespace app {

// Longer passwords are refused before they are looked at.
inline constexpr std::size_t kLongestPassword = 128;

// The password rule of registration and of the account form: eight or more characters, each a
// letter, a digit or one of "$@!%*?&#", with at least one lower-case letter, one upper-case
// letter, one digit and one of those symbols.
bool matchesPasswordPattern(const std::string& text);

}  // namespace app
