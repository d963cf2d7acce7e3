#pragma once

#include <string>

namespace app {

// The alert title of a failed medication step: the connection texts as everywhere, the reply that
// is not JSON as a request taking longer, and any other failure in its own words.
std::string medicationAlertTitle(const std::string& errorText);

// The alert that closes the questionnaire: a medicine is added only by the Submit of its last
// question; an answer that ends it sooner ("No" to whether any was used) adds none, and says so.
std::string medicationClosingTitle(bool lastQuestionSubmitted);

}  // namespace app
