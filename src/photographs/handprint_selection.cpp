#include "src/photographs/handprint_selection.h"

namespace app {

void HandprintSelection::toggle(int answer) {
  if (answer < 0 || answer >= kAnswerCount) return;
  const auto index = static_cast<std::size_t>(answer);
  const bool wasChosen = selected_[index];
  selected_.fill(false);
  if (wasChosen) {
    isRangeSel_ = false;
    return;
  }
  selected_[index] = true;
  isRangeSel_ = true;
  selectedRangeId_ = std::to_string(answer);
}

std::optional<int> HandprintSelection::answerOf(const std::string& value) {
  for (int answer = 0; answer < kAnswerCount; ++answer) {
    if (value == std::to_string(answer)) return answer;
  }
  return std::nullopt;
}

TextParameters estimationBody(const std::string& estimationId, const HandprintSelection& selection,
                              const std::string& studyId, const std::string& taskId) {
  TextParameters body{{"estimationId", estimationId},
                      {"rangeMaxVal", selection.selectedRangeId().value_or("")},
                      {"studyId", studyId}};
  // An added member, so a back end that does not know it reads the estimate as before.
  if (!taskId.empty()) body["taskId"] = taskId;
  return body;
}

}  // namespace app
