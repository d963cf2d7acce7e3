#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// The photo question's row: two slots, each a button over the photograph chosen for it.
class PhotoTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* nibName = "PhotoTableViewCell";
  PhotoTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void layoutSubviews() override;

  std::shared_ptr<platform::UIButton> selectPhotoBtn2;
  std::shared_ptr<platform::UIButton> selectPhotoBtn1;
  std::shared_ptr<platform::UIImageView> userImage1;
  std::shared_ptr<platform::UIImageView> userImage2;
};

}  // namespace app
