#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

class ListOfStudiesTableViewCellDelegate {
 public:
  virtual ~ListOfStudiesTableViewCellDelegate() = default;
  // `studyNumber` is the one-based position of the row.
  virtual void selectStudy(int studyNumber) = 0;
};

// One study: its title, its description and the button that opens its next step.
class ListOfStudiesTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* identifier = "ListOfStudiesTableViewCell";
  // The caption of a status that sets none of its own.
  static constexpr const char* defaultButtonTitle = "Continue";

  ListOfStudiesTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void layoutSubviews() override;

  void screeningQuesBtnAction();

  std::shared_ptr<platform::UIView> contentsView;
  std::shared_ptr<platform::UILabel> studyTitleLbl;
  std::shared_ptr<platform::UILabel> studyDesLbl;
  std::shared_ptr<platform::UIButton> screenQuesBtn;
  std::shared_ptr<platform::UIView> borderView;
  std::weak_ptr<ListOfStudiesTableViewCellDelegate> delegate;
  std::optional<int> selIndex;
};

}  // namespace app
