#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/slider.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

class SliderTableViewCell;

class SliderTableViewCellDelegate {
 public:
  virtual ~SliderTableViewCellDelegate() = default;
  // The slider's whole value as the text of a float ("6.0").
  virtual void sliderValueDidChange(SliderTableViewCell& cell, const std::string& value) = 0;
};

// A plain slider that settles on whole numbers (the screening's slider questions).
class SliderTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* identifier = "SliderTableViewCell";

  SliderTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void layoutSubviews() override;

  // The slider's value-changed action.
  void numberValueChanged();

  std::shared_ptr<platform::UIView> mainView;
  std::shared_ptr<platform::UISlider> inputSlider;
  std::shared_ptr<platform::UILabel> subTitleLbl;
  std::shared_ptr<platform::UILabel> endLbl;
  std::shared_ptr<platform::UILabel> startLbl;
  std::weak_ptr<SliderTableViewCellDelegate> delegate;
};

// "6.0": a whole slider value written as a float is.
std::string floatText(float value);

}  // namespace app
