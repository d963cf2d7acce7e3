#pragma once

#include <optional>
#include <string>

namespace app {

// Sign-in, the channel choice and registration turn a failure text into an alert title by the
// first listed words the lower-cased text contains. Each screen has its own list; texts that
// name none of the words get the catch-all title.
enum class ErrorTitleList { signIn, verificationChannel, signUp };

// The catch-all: the participant is asked to retry rather than shown a text nobody wrote for them.
inline constexpr const char* requestTakingLongerTitle =
    "Request is taking longer than expected. Please try restarting the app or check your internet connection";

std::string alertTitleForError(const std::optional<std::string>& errorText, ErrorTitleList list);

}  // namespace app
