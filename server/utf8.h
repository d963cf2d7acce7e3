#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace study_server {

// The code point of the UTF-8 sequence at `at` in `text` and the sequence's length; none for a
// byte that starts no whole, shortest sequence of a code point (a lone continuation byte such as
// 0x9B, an overlong form, a surrogate among them).
std::optional<std::pair<char32_t, std::size_t>> codePointAt(std::string_view text, std::size_t at);

// Whether `text` is UTF-8 throughout, as JSON holds text.
bool isUTF8(std::string_view text);

}  // namespace study_server
