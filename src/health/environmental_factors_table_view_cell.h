#pragma once

#include <memory>

#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// One weather or allergen value: its title and value on a rounded card.
class EnvironmentalFactorsTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* identifier = "EnvironmentalFactorsTableViewCell";
  using UITableViewCell::UITableViewCell;

  // The nib of the same name.
  static void registerNib();
  void layoutSubviews() override;

  std::shared_ptr<platform::UIView> mBackView;
  std::shared_ptr<platform::UILabel> mTitle;
  std::shared_ptr<platform::UILabel> mValue;
};

}  // namespace app
