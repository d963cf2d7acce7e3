#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace platform {

// A table row. Subclasses that tables build from a registration take (style, reuse identifier)
// (`using UITableViewCell::UITableViewCell;`).
class UITableViewCell : public UIView {
 public:
  enum class Style { defaultStyle, value1, value2, subtitle };
  enum class SelectionStyle { none, blue, gray, defaultStyle };
  enum class AccessoryType { none, disclosureIndicator, detailDisclosureButton, checkmark, detailButton };

  UITableViewCell() : UITableViewCell(Style::defaultStyle, std::nullopt) {}
  UITableViewCell(Style style, std::optional<std::string> reuseIdentifier);

  const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }
  std::shared_ptr<UIView> contentView() const { return contentView_; }
  // Made on first use, as the platform does, so custom cells that never ask show no extra label.
  std::shared_ptr<UILabel> textLabel();
  std::shared_ptr<UILabel> detailTextLabel();
  std::shared_ptr<UIImageView> imageView();
  AccessoryType accessoryType = AccessoryType::none;
  // The width the accessory takes at the row's right end.
  static constexpr CGFloat accessoryWidth = 38;
  std::shared_ptr<UIView> accessoryView;
  SelectionStyle selectionStyle = SelectionStyle::defaultStyle;

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated);
  // Called before the table hands the cell out again.
  virtual void prepareForReuse() {}
  void layoutSubviews() override;
  // The row height that shows the whole content at the width: the cell as built, laid out at that
  // width, each wrapping label as tall as its text allows (up to its number of lines) and what lies
  // below it moved down as far. Leaves the cell laid out that way.
  CGFloat fittedHeight(CGFloat width);

 private:
  friend class UITableView;
  // The height the cell was built with, and the frames fitting changed, to start again from.
  std::optional<CGFloat> builtHeight_;
  std::vector<std::pair<std::weak_ptr<UIView>, CGRect>> fittedFrames_;
  // The content view joins the cell once the cell is shared (not in the constructor); until then
  // it follows the cell's size as it will once it has joined.
  void ensureContentView();
  void didResize() override;
  Style style_;
  std::optional<std::string> reuseIdentifier_;
  std::shared_ptr<UIView> contentView_ = std::make_shared<UIView>();
  std::shared_ptr<UILabel> textLabel_;
  std::shared_ptr<UILabel> detailTextLabel_;
  std::shared_ptr<UIImageView> imageView_;
  bool selected_ = false;
  bool highlighted_ = false;
};

// A section header or footer.
class UITableViewHeaderFooterView : public UIView {
 public:
  explicit UITableViewHeaderFooterView(std::optional<std::string> reuseIdentifier = std::nullopt);
  const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }
  std::shared_ptr<UIView> contentView() const { return contentView_; }
  std::shared_ptr<UILabel> textLabel();
  virtual void prepareForReuse() {}

 private:
  friend class UITableView;
  void ensureContentView();
  void didResize() override;
  std::optional<std::string> reuseIdentifier_;
  std::shared_ptr<UIView> contentView_ = std::make_shared<UIView>();
  std::shared_ptr<UILabel> textLabel_;
};

}  // namespace platform
