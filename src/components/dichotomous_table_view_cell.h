#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// A choice shown as a coloured card; the owner colours the chosen one.
class DichotomousTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* identifier = "DichotomousTableViewCell";

  DichotomousTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void layoutSubviews() override;
  void applyStyle();

  std::shared_ptr<platform::UIView> ansView;
  std::shared_ptr<platform::UILabel> ansLbl;
};

}  // namespace app
