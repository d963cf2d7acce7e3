#include "src/photographs/handprint_selection.h"

namespace app {

void HandprintSelection::toggle(int answer) {
  if (answer < 0 || answer >= kAnswerCount) return;
  const auto index = static_cast<std::size_t>(answer);
  selected_[index] = !selected_[index];
  if (selected_[index]) {
    isRangeSel_ = true;
    selectedRangeId_ = std::to_string(answer);
    marked_.fill(false);
    marked_[index] = true;
  } else {
    isRangeSel_ = false;
    marked_[index] = false;
  }
}

std::optional<int> HandprintSelection::answerOf(const std::string& value) {
  for (int answer = 0; answer < kAnswerCount; ++answer) {
    if (value == std::to_string(answer)) return answer;
  }
  return std::nullopt;
}

}  // namespace app
