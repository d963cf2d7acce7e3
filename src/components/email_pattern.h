#pragma once

#include <string>

namespace app {

// The e-mail check shared by sign-in, password reset and registration: the whole text, any
// letter case. Blanks are not trimmed, so a leading or trailing blank fails.
bool matchesEmailPattern(const std::string& text);

}  // namespace app
