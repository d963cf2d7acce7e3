#pragma once

#include <memory>

#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// The question text above the answer cells of the questionnaires.
class QuesTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* identifier = "QuesTableViewCell";
  using UITableViewCell::UITableViewCell;

  // The nib of the same name: a card view holding the question label.
  static void registerNib();

  std::weak_ptr<platform::UIView> mainView;
  std::weak_ptr<platform::UILabel> questLbl;

  void awakeFromNib() override;
  void layoutSubviews() override;
};

}  // namespace app
