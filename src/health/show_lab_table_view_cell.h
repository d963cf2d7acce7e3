#pragma once

#include <memory>

#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// A lab result's row: its test date on a card.
class ShowLabTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* identifier = "ShowLabTableViewCell";
  using UITableViewCell::UITableViewCell;

  // The nib of the same name.
  static void registerNib();
  void setUpCell();
  void layoutSubviews() override;

  std::shared_ptr<platform::UILabel> dateLbl;
  std::shared_ptr<platform::UIView> shadowView;
};

}  // namespace app
