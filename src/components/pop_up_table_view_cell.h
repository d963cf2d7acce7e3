#pragma once

#include "platform/ui/tables/table_view_cell.h"

namespace app {

// The plain list row of the appointments screen, dequeued as "Cell"; it shows its standard text
// label and nothing more.
class PopUpTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* cellIdentifier = "Cell";
  using platform::UITableViewCell::UITableViewCell;
};

}  // namespace app
