#pragma once

#include <string_view>

namespace app {

// The placeholder that marks a field as taking a whole number from 0 to 100.
inline constexpr const char* kPercentPlaceholder = "Please enter value (0 - 100)";
inline constexpr const char* kPercentAlertTitle = "Please enter a number from 0 to 100.";

// Whether a typed answer may stand in a 0-to-100 field: the empty text (a blank answer) or
// digits only worth 100 at most. Signs, letters, blanks and numbers too long to read are refused.
bool isAcceptedPercentAnswer(std::string_view text);

}  // namespace app
