/*
 * Declares the table row that pairs a photograph with its caption, with its views open for the
 * screen to fill.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// One screening photograph: its caption over the picture.
class ProfilePhotosTableViewCell : public platform::UITableViewCell {
 public:
  // Serves as the reuse identifier too, so registering and dequeuing must both use it.
  static constexpr const char* nibName = "ProfilePhotosTableViewCell";
  ProfilePhotosTableViewCell(Style style, std::optional<std::string> reuseIdentifier);

  std::shared_ptr<platform::UIView> contentsView;
  std::shared_ptr<platform::UILabel> imgTitleLbl;
  std::shared_ptr<platform::UILabel> questNoLbl;
  std::shared_ptr<platform::UIImageView> bodyImgView;
};

}  // namespace app
