#pragma once

#include <string>

#include "platform/ui/text/attributed_string.h"

namespace app {

// Append the text in "Roboto-Medium" 16 (bold system 16 without it) or "Roboto-Regular" 16
// (system 16 without it), font only, and return the receiver.
platform::NSAttributedString& appendMedium(platform::NSAttributedString& receiver, const std::string& text);
platform::NSAttributedString& appendRegular(platform::NSAttributedString& receiver, const std::string& text);

}  // namespace app
