#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// A topic row of the instruction list: picture, title, and a description panel that unfolds below.
// Everything it draws stays inside its row, whatever height the row is given, so no topic covers
// the next.
class SetupInstructionsTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* nibName = "SetupInstructionsTableViewCell";
  SetupInstructionsTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void setupCell();
  void layoutSubviews() override;
  // The open description panel's height, and the open row's; 0 folds the topic to its title.
  void setInnerDescViewHeight(platform::CGFloat height);
  platform::CGFloat innerDescViewHeight() const { return innerDescHeight_; }

  std::shared_ptr<platform::UIView> outerView;
  std::shared_ptr<platform::UIImageView> cellimage;
  std::shared_ptr<platform::UILabel> title;
  std::shared_ptr<platform::UIImageView> arrowImage;
  std::shared_ptr<platform::UIView> innerDescView;
  std::shared_ptr<platform::UILabel> descriptionLabel;
  std::shared_ptr<platform::UIView> separaterView;
  std::shared_ptr<platform::UIButton> arrowButton;

 private:
  platform::CGFloat innerDescHeight_ = 0;
};

// A text step of an instruction page.
class InstructionTextTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* nibName = "InstructionTextTableViewCell";
  InstructionTextTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;

  std::shared_ptr<platform::UILabel> cellText;
};

// A picture step of an instruction page.
class InstructionImageTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* nibName = "InstructionImageTableViewCell";
  InstructionImageTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;

  std::shared_ptr<platform::UIImageView> cellImage;
};

// The Previous and Next buttons of an instruction page.
class NextPrevTableViewCell : public platform::UITableViewCell {
 public:
  static constexpr const char* nibName = "NextPrevTableViewCell";
  NextPrevTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void setupButtons();

  std::shared_ptr<platform::UIButton> prevButton;
  std::shared_ptr<platform::UIButton> nextButton;
};

void registerInstructionCellNibs();

}  // namespace app
