#pragma once

#include <memory>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// The image-and-text row of the data tab.
class DataTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* identifier = "DataTableViewCell";
  using UITableViewCell::UITableViewCell;

  // The nib of the same name: a rounded background holding the image and the text.
  static void registerNib();

  std::shared_ptr<platform::UIView> mBgView;
  std::shared_ptr<platform::UIImageView> mImage;
  std::shared_ptr<platform::UILabel> mText;

  void layoutSubviews() override;
};

}  // namespace app
