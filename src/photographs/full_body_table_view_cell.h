/*
 * Declares the list row whose public views are filled from outside: FullBodyViewRows dequeues one,
 * then sets its title, arrow, border and upload hint from FullBodyViewModel. Rows are reused, so
 * what one fill sets, the next has to set again.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view_cell.h"

namespace app {

// A view row of a photograph section: its title and a state mark, a tick once photographed.
class FullBodyTableViewCell : public platform::UITableViewCell {
 public:
  // One string serves as both nib name and reuse identifier; the registration in setupTableView
  // and the dequeue in cellForRowAt must agree on it.
  static constexpr const char* nibName = "FullBodyTableViewCell";
  FullBodyTableViewCell(Style style, std::optional<std::string> reuseIdentifier);
  void awakeFromNib() override;
  void setupCell();

  std::shared_ptr<platform::UIView> contentsView;
  std::shared_ptr<platform::UILabel> titleLabel;
  std::shared_ptr<platform::UIImageView> arrowImage;
  std::shared_ptr<platform::UIButton> arrowButton;
  std::shared_ptr<platform::UIView> imagesView;
  platform::CGFloat imagesViewHeight = 0;
  std::shared_ptr<platform::UIImageView> bodyImageView;
  std::shared_ptr<platform::UIImageView> uploadImg;
  std::shared_ptr<platform::UILabel> uploadtextlbl;
};

void registerFullBodyTableViewCellNib();

}  // namespace app
