#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// A question and its answer, one under the other, on the resolved-event view.
class ViewSideEffectTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* nibName = "ViewSideEffectTableViewCell";
  // Registered under a name of its own, not the nib's.
  static constexpr const char* reuseIdentifier = "ViewSideEffectTableCell";
  ViewSideEffectTableViewCell(Style style, std::optional<std::string> reuseIdentifier);

  std::shared_ptr<platform::UILabel> questionTitle;
  std::shared_ptr<platform::UILabel> questionAnswer;
};

}  // namespace app
