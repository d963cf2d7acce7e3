#pragma once

#include <string>

#include "src/base/account_names.h"

namespace app {

// "First Last" from the back end's two name parts, each with a capital first letter. An empty
// first name leaves the name starting with the blank.
std::string displayName(const std::string& firstName, const std::string& lastName);

// The number of characters (code points) of a UTF-8 text, as the form's length rules count.
std::size_t characterCount(const std::string& text);

}  // namespace app
