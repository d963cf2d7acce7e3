#pragma once

#include <string>

namespace app {

// The alert title of a failed medication step: the connection texts as everywhere, the reply that
// is not JSON as a request taking longer, and any other failure in its own words.
std::string medicationAlertTitle(const std::string& errorText);

}  // namespace app
