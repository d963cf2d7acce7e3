#pragma once

#include <optional>
#include <string>

namespace app {

// A failure text becomes an alert title by the first listed words the lower-cased text contains.
// Sign-in and registration have lists of their own; every other screen (the channel choice, the
// task list, the notifications, the chat...) reads the network failures alone. Texts that name
// none of the words get the catch-all title.
enum class ErrorTitleList { signIn, network, signUp };

// The catch-all: the participant is asked to retry rather than shown a text nobody wrote for them.
inline constexpr const char* requestTakingLongerTitle =
    "Request is taking longer than expected. Please try restarting the app or check your internet connection";

std::string alertTitleForError(const std::optional<std::string>& errorText, ErrorTitleList list);

}  // namespace app
