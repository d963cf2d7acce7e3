#pragma once

#include <string>
#include <string_view>

namespace platform {

// Unicode scalars of UTF-8 text; a malformed byte reads as U+FFFD so measuring never fails.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view scalars);

}  // namespace platform
