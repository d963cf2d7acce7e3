/*
 * Builds an option row and paints its selection state as a background colour. The selected and
 * highlighted setters both end in showSelection, so the later of the two calls decides the colour.
 * Layout and measuring share one margin, so a row of the measured width fits its text.
 */
#include "src/components/drop_down_cell.h"

#include "platform/ui/nib.h"

namespace app {

namespace {
constexpr platform::CGFloat kMargin = 16;
}

void DropDownCell::registerNib() {
  platform::UINib::registerNib("DropDownCell", [](platform::UIResponder*) {
    auto cell = std::make_shared<DropDownCell>(platform::UITableViewCell::Style::defaultStyle, "DropDownCell");
    auto label = std::make_shared<platform::UILabel>();
    cell->contentView()->addSubview(label);
    cell->optionLabel = label;
    return cell;
  });
}

void DropDownCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  setBackgroundColor(platform::UIColor::clear());
}

void DropDownCell::setSelected(bool selected, bool animated) {
  UITableViewCell::setSelected(selected, false);
  showSelection(selected, animated);
}

// A highlighted row shows the selection colour too; the platform's own highlight stays off.
void DropDownCell::setHighlighted(bool highlighted, bool animated) {
  UITableViewCell::setHighlighted(highlighted, false);
  showSelection(highlighted, animated);
}

void DropDownCell::showSelection(bool selected, bool animated) {
  // With no selection colour set, the background stays as it is, on deselecting too.
  if (!selectedBackgroundColor) return;
  const platform::UIColor color = selected ? *selectedBackgroundColor : platform::UIColor::clear();
  if (!animated) {
    setBackgroundColor(color);
    return;
  }
  // Held weakly, so a cell gone before the block runs is skipped instead of kept alive.
  std::weak_ptr<DropDownCell> weak = sharedAs<DropDownCell>();
  UIView::animate(0.3, [weak, color] {
    if (auto cell = weak.lock()) cell->setBackgroundColor(color);
  });
}

void DropDownCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  if (auto label = optionLabel.lock()) label->setFrame(bounds().insetBy(kMargin, 0));
}

platform::CGSize DropDownCell::sizeThatFits(platform::CGSize) const {
  const auto label = optionLabel.lock();
  const platform::CGFloat text = label ? label->intrinsicContentSize().width : 0;
  // A 100-wide text gives 132, which the inset in layoutSubviews brings back to 100; the height is
  // the current one, whatever size was offered.
  return {text + 2 * kMargin, bounds().size.height};
}

}  // namespace app
