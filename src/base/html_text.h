#pragma once

#include <optional>
#include <string>

#include "platform/ui/text/attributed_string.h"

namespace app {

// The text read as an HTML document in UTF-8; nothing when the reader rejects it.
std::optional<platform::NSAttributedString> htmlToAttributedString(const std::string& text);

}  // namespace app
