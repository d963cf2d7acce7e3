#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// A filed ticket's row: its title and description, and the arrow.
class SupportTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "SupportTableViewCell";
  SupportTableViewCell(Style style, std::optional<std::string> reuseIdentifier);

  std::shared_ptr<platform::UIView> contentsView;
  std::shared_ptr<platform::UILabel> fwdArrowImg;
  std::shared_ptr<platform::UILabel> descLbl;
  std::shared_ptr<platform::UILabel> titleLbl;
};

}  // namespace app
