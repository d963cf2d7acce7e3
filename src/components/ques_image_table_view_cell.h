#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// A question row with a picture beside the text (the palm-size guide of the medical history).
class QuesImageTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* identifier = "QuesImageTableViewCell";

  QuesImageTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void layoutSubviews() override;

  std::shared_ptr<platform::UIView> mainView;
  std::shared_ptr<platform::UILabel> questLbl;
  std::shared_ptr<platform::UIImageView> palmImgView;
};

}  // namespace app
