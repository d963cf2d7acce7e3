#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/packages/step_slider.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

class StepSliderTableViewCellDelegate {
 public:
  virtual ~StepSliderTableViewCellDelegate() = default;
  // The selected step as decimal text, "0" to "10".
  virtual void stepDidChange(const std::string& value) = 0;
};

// A whole number from 0 to 10 picked on a step slider with numbered stops.
class StepSliderTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* identifier = "StepSliderTableViewCell";
  static constexpr std::size_t kStepCount = 11;

  StepSliderTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void layoutSubviews() override;

  // The step control's value-changed action.
  void numberValChanged();
  // Writes the whole part of the value into the end label; nothing without a value.
  void showEndValue(std::optional<float> value);
  // Shows an answer's step, as the owner sets it when it draws the row: the thumb and the bold
  // label show `index`; the end label shows it once the participant has moved the thumb on this
  // question, and the scale's end ("10") before. Nothing is reported.
  void showStep(std::size_t index, bool moved);

  std::shared_ptr<platform::UIView> mainView;
  std::shared_ptr<platform::StepSlider> stepSliderView;
  std::shared_ptr<platform::UILabel> subTitleLbl;
  std::shared_ptr<platform::UILabel> endLbl;
  std::shared_ptr<platform::UILabel> startLbl;
  std::weak_ptr<StepSliderTableViewCellDelegate> delegate;

 private:
  static constexpr const char* kScaleEndText = "10";
};

// The labels "0" to "10", the one of `boldIndex` in bold.
std::vector<platform::NSAttributedString> stepLabels(std::size_t boldIndex);

}  // namespace app
