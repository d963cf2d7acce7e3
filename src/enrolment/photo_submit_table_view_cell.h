#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// One body area of the screening photographs.
class PhotoSubmitTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* identifier = "PhotoSubmitTableViewCell";

  PhotoSubmitTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void layoutSubviews() override;
  // Dark blue with a white name while the participant's finger picks it; grey otherwise.
  void showPicked(bool picked);

  std::shared_ptr<platform::UILabel> photoPartLBl;
  std::shared_ptr<platform::UIView> containerView;
  std::shared_ptr<platform::UIImageView> tickImgView;
};

}  // namespace app
