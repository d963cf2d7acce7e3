#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Bytes: reply bodies, file contents, keys, images.
using Data = std::vector<std::uint8_t>;

inline Data dataFromString(std::string_view text) { return Data(text.begin(), text.end()); }
inline std::string stringFromData(const Data& data) { return std::string(data.begin(), data.end()); }

// The bytes as lower-case hex digits, two a byte.
std::string lowercaseHex(const Data& bytes);

// The bytes as text when they are well-formed UTF-8, as `String(data:encoding: .utf8)` reads them.
std::optional<std::string> utf8String(const Data& data);

}  // namespace platform
