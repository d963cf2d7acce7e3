#include "src/photographs/handprint_selection.h"

#include "src/network/told_headers.h"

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

WebApiType estimationCall(const std::string& estimationId, const HandprintSelection& selection,
                          const std::string& studyId, const std::string& taskId) {
  const WebApiType call = WebApiType::SaveEstimationArea({{"estimationId", estimationId},
                                                          {"rangeMaxVal", selection.selectedRangeId().value_or("")},
                                                          {"studyId", studyId}});
  // A back end that does not know the header takes the estimate as it always has.
  return taskId.empty() ? call : call.telling(taskIdHeader, taskId);
}

}  // namespace app
