#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// A section row of the photograph task list: the title, a tick once the section is complete,
// otherwise a forward arrow.
class InstructionsTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* nibName = "InstructionsTableViewCell";
  InstructionsTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void setupCell();

  std::shared_ptr<platform::UIView> contentsView;
  std::shared_ptr<platform::UILabel> studyTitleLbl;
  std::shared_ptr<platform::UIImageView> checkBoxImg;
  std::shared_ptr<platform::UIView> checkBoxView;
  std::shared_ptr<platform::UIImageView> arrowFrwdImg;
};

void registerInstructionsTableViewCellNib();

}  // namespace app
