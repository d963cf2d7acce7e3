#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/controls/control.h"
#include "platform/ui/label.h"
#include "platform/ui/text/attributed_string.h"

namespace platform {

// The step slider package: a track with one labelled stop per step and a round thumb on the
// selected one. The labels are attributed texts, one per step; the selected index is 0-based.
// Setting the index or the labels in code sends nothing; a user's tap on a stop moves the
// thumb there and sends value-changed when the index changed.
class StepSlider : public UIControl {
 public:
  StepSlider() : StepSlider(CGRect::zero()) {}
  explicit StepSlider(CGRect frame);

  const std::vector<NSAttributedString>& labels() const { return labels_; }
  // One stop per label; the index is kept inside the new range.
  void setLabels(std::vector<NSAttributedString> labels);
  std::size_t maxCount() const { return labels_.size(); }

  std::size_t index() const { return index_; }
  // An index past the last stop selects the last one.
  void setIndex(std::size_t index, bool animated = false);

  std::optional<UIColor> trackColor;
  std::optional<UIColor> sliderCircleColor;

  // A user taps the stop of `index` (kept inside the range).
  void simulateSelect(std::size_t index);
  void layoutSubviews() override;

 private:
  void rebuildStops();

  std::vector<NSAttributedString> labels_;
  std::size_t index_ = 0;
  std::shared_ptr<UIView> track_;
  std::shared_ptr<UIView> thumb_;
  std::vector<std::shared_ptr<UIControl>> stops_;
};

}  // namespace platform
