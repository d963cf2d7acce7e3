#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// A lettered choice with a radio or check-box image; the owner picks the image and the text.
class CheckboxTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* identifier = "CheckboxTableViewCell";

  CheckboxTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void layoutSubviews() override;

  std::shared_ptr<platform::UIView> mainView;
  std::shared_ptr<platform::UILabel> optionLbl;
  // An image view despite its name, as the questionnaires have always called it.
  std::shared_ptr<platform::UIImageView> selectOptionBtn;
};

// Registered by the questionnaires but placed by none of them.
class MCQTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* identifier = "MCQTableViewCell";
  using UITableViewCell::UITableViewCell;
};

}  // namespace app
