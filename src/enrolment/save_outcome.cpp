/*
 * Turns the reply to a save into an alert title, where a missing record counts as a refusal.
 */
#include "src/enrolment/save_outcome.h"

namespace app {

std::optional<std::string> saveRefusalTitle(const std::optional<ConsentModel>& record) {
  if (record && record->isSuccess) return std::nullopt;
  if (record && !record->responseMessage.empty()) return record->responseMessage;
  return "The server did not save it. Please try again.";
}

}  // namespace app
