#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// A verification channel: its icon, its title and where the code goes.
class RecieveCodeTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* nibName = "RecieveCodeTableViewCell";

  RecieveCodeTableViewCell(Style style, std::optional<std::string> reuseIdentifier);

  std::shared_ptr<platform::UILabel> desLbl;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIImageView> titleImg;
};

}  // namespace app
