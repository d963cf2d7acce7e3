#pragma once

#include <array>
#include <optional>
#include <string>

#include "src/network/web_api_type.h"

namespace app {

// The ten answers of the head-area self-estimation ("0" to "9" handprints), one at a time: a tap
// chooses its answer and clears any other, a tap on the chosen one clears it. What shows the mark
// is what Next sends.
class HandprintSelection {
 public:
  static constexpr int kAnswerCount = 10;

  void toggle(int answer);
  // The answer whose value is exactly `value` ("0" to "9"); none for any other text.
  static std::optional<int> answerOf(const std::string& value);

  bool isRangeSelected() const { return isRangeSel_.value_or(false); }
  const std::optional<std::string>& selectedRangeId() const { return selectedRangeId_; }
  bool isButtonSelected(int answer) const { return selected_.at(static_cast<std::size_t>(answer)); }
  // Whether the answer's image shows the selected mark.
  bool showsMark(int answer) const { return isButtonSelected(answer); }

 private:
  std::array<bool, kAnswerCount> selected_{};
  std::optional<bool> isRangeSel_;
  std::optional<std::string> selectedRangeId_;
};

// The SaveEstimationArea call: the estimate corrected (empty for a new one), the chosen answer and
// the study, and, told beside them when the screen has it, the photograph task it belongs to.
WebApiType estimationCall(const std::string& estimationId, const HandprintSelection& selection,
                          const std::string& studyId, const std::string& taskId);

}  // namespace app
