#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// One adverse event of the list: a date badge, the description, and the view, edit and (for an
// ongoing event) follow-up controls.
class SideEffectTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* nibName = "SideEffectTableViewCell";
  SideEffectTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;

  void applyStyle();
  void configure(const std::string& day, const std::string& month, const std::string& description);

  std::shared_ptr<platform::UILabel> dateLabel;
  std::shared_ptr<platform::UILabel> monthLabel;
  std::shared_ptr<platform::UILabel> sideEffectLabel;
  std::shared_ptr<platform::UIImageView> editIcon;
  std::shared_ptr<platform::UIImageView> editButton;
  std::shared_ptr<platform::UIImageView> viewIcon;
  std::shared_ptr<platform::UIImageView> viewButton;
  std::shared_ptr<platform::UIView> outerView;
  std::shared_ptr<platform::UIView> bgDateImageView;
  std::shared_ptr<platform::UIButton> viewBtn;
  std::shared_ptr<platform::UIButton> editBtn;
  std::shared_ptr<platform::UIButton> followUpBtn;

 private:
  void layOutControls();
};

}  // namespace app
