#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/data.h"

namespace platform {

// Standard Base64 (RFC 4648 alphabet), "=" padded, on one line.
std::string base64Encode(const Data& bytes);

// Decodes standard Base64, skipping every character outside the alphabet (line breaks, blanks,
// anything else); "=" ends the data. None when what remains cannot be Base64: a lone trailing
// character, or alphabet characters after the padding.
std::optional<Data> base64Decode(std::string_view text);

}  // namespace platform
