#pragma once

#include <memory>
#include <optional>

#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// A row of the drop-down list: one option label; a selected or highlighted row shows the
// selection colour instead of the platform's highlight.
class DropDownCell : public platform::UITableViewCell {
 public:
  using UITableViewCell::UITableViewCell;

  // The nib "DropDownCell": a cell with its option label connected.
  static void registerNib();

  std::weak_ptr<platform::UILabel> optionLabel;
  std::optional<platform::UIColor> selectedBackgroundColor;

  void awakeFromNib() override;
  void setSelected(bool selected, bool animated) override;
  void setHighlighted(bool highlighted, bool animated) override;
  void layoutSubviews() override;
  // The width the option needs: its text plus the row's margins.
  platform::CGSize sizeThatFits(platform::CGSize size) const override;

 private:
  void showSelection(bool selected, bool animated);
};

}  // namespace app
