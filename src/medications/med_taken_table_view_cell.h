#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// One medication of the list: its name over its type, in a white-bordered box.
class MedTakenTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* nibName = "MedTakenTableViewCell";
  MedTakenTableViewCell(Style style, std::optional<std::string> reuseIdentifier);

  std::shared_ptr<platform::UIView> containerView;
  std::shared_ptr<platform::UILabel> medNameLbl;
};

}  // namespace app
