#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// A side-menu row: its icon and title, both in the app's cyan.
class SideBarTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* cellIdentifier = "SideBarTableViewCell";
  // The height its icon and title need, which a self-sizing row takes.
  static constexpr double fittingHeight = 48;

  SideBarTableViewCell(Style style, std::optional<std::string> reuseIdentifier);

  std::shared_ptr<platform::UILabel> sideBarLbl;
  std::shared_ptr<platform::UIImageView> sideBarImg;
};

}  // namespace app
