#include "src/questionnaires/medication_alert_title.h"

#include <algorithm>
#include <cctype>

#include "src/signin/error_alert_title.h"

namespace app {

std::string medicationAlertTitle(const std::string& errorText) {
  std::string lowered = errorText;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string title = alertTitleForError(errorText, ErrorTitleList::verificationChannel);
  const bool unmatched =
      title == requestTakingLongerTitle && lowered.find("json could not be serialized") == std::string::npos;
  return unmatched ? errorText : title;
}

}  // namespace app
