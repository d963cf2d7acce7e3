/*
 * Turns a failure's text, or the way the questionnaire ended, into the title of an alert.
 */
#include "src/questionnaires/medication_alert_title.h"

#include "src/components/medicine_filter.h"
#include "src/base/error_alert_title.h"

namespace app {

std::string medicationAlertTitle(const std::string& errorText) {
  const std::string lowered = lowercased(errorText);
  const std::string title = alertTitleForError(errorText, ErrorTitleList::network);
  // The taking-longer title stands only if the text has the JSON wording, in any letter case;
  // otherwise the failure's own text replaces it.
  const bool unmatched =
      title == requestTakingLongerTitle && lowered.find("json could not be serialized") == std::string::npos;
  return unmatched ? errorText : title;
}

std::string medicationClosingTitle(bool lastQuestionSubmitted) {
  return lastQuestionSubmitted ? "Medication added successfully." : "No medication was added.";
}

}  // namespace app
