#include "src/adverse_events/side_effect_table_view_cell.h"

#include <algorithm>

#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

SideEffectTableViewCell::SideEffectTableViewCell(Style style, std::optional<std::string> reuseIdentifier)
    : platform::UITableViewCell(style, std::move(reuseIdentifier)),
      dateLabel(makeLabel(CGRect{0, 4, 52, 20}, "", "dateLabel")),
      monthLabel(makeLabel(CGRect{0, 24, 52, 18}, "", "monthLabel")),
      sideEffectLabel(makeLabel(CGRect{66, 4, 114, 44}, "", "sideEffectLabel")),
      editIcon(std::make_shared<platform::UIImageView>(CGRect{306, 14, 24, 24})),
      editButton(std::make_shared<platform::UIImageView>(CGRect{306, 14, 24, 24})),
      viewIcon(std::make_shared<platform::UIImageView>(CGRect{272, 14, 24, 24})),
      viewButton(std::make_shared<platform::UIImageView>(CGRect{272, 14, 24, 24})),
      outerView(std::make_shared<platform::UIView>(CGRect{0, 4, 342, 52})),
      bgDateImageView(std::make_shared<platform::UIView>(CGRect{6, 4, 52, 44})),
      viewBtn(makeButton(CGRect{262, 10, 40, 32}, "", "viewBtn")),
      editBtn(makeButton(CGRect{302, 10, 40, 32}, "", "editBtn")),
      followUpBtn(makeButton(CGRect{182, 10, 78, 32}, "", "followUpBtn")) {
  setFrame(CGRect{0, 0, 342, 60});
  setBackgroundColor(UIColor::clear());
  outerView->setBackgroundColor(UIColor::white());
  bgDateImageView->setBackgroundColor(appCyan());
  for (const auto& label : {dateLabel, monthLabel}) {
    label->setTextAlignment(platform::NSTextAlignment::center);
    label->setTextColor(UIColor::white());
    label->setFont(screenFont("Roboto-Bold", 14));
    bgDateImageView->addSubview(label);
  }
  sideEffectLabel->setNumberOfLines(2);
  // A longer description ends in an ellipsis, so the row shows that there is more.
  sideEffectLabel->setLineBreakMode(platform::NSLineBreakMode::byTruncatingTail);
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           bgDateImageView, sideEffectLabel, viewButton, editButton, viewIcon, editIcon, viewBtn, editBtn,
           followUpBtn}) {
    outerView->addSubview(child);
  }
  contentView()->addSubview(outerView);
}

void SideEffectTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  applyStyle();
}

void SideEffectTableViewCell::applyStyle() {
  sideEffectLabel->setFont(screenFont("Roboto-Regular", 18));
  sideEffectLabel->setTextColor(appNavy());
  outerView->layer()->cornerRadius = 10;
  bgDateImageView->layer()->cornerRadius = 5;
}

void SideEffectTableViewCell::configure(const std::string& day, const std::string& month,
                                        const std::string& description) {
  dateLabel->setText(day);
  monthLabel->setText(month);
  sideEffectLabel->setText(description);
  // The app bundles no view and edit icons, so the controls carry their words.
  viewBtn->setTitle("View", platform::UIControlStateNormal);
  editBtn->setTitle("Edit", platform::UIControlStateNormal);
  followUpBtn->setTitle("Follow up", platform::UIControlStateNormal);
  for (const auto& button : {viewBtn, editBtn, followUpBtn}) {
    button->setTitleColor(appCyan(), platform::UIControlStateNormal);
    button->titleLabel()->setFont(screenFont("Roboto-Medium", 14));
  }
  layOutControls();
}

void SideEffectTableViewCell::layOutControls() {
  // The shown controls stand at the card's right end, Follow up above View and Edit where an
  // ongoing row has all three, so the description keeps its two lines across most of the card.
  constexpr platform::CGFloat gap = 4;
  const platform::CGFloat cardWidth = outerView->frame().size.width;
  const platform::CGFloat cardHeight = outerView->frame().size.height;
  const bool stacked = !followUpBtn->isHidden();
  const platform::CGFloat rowHeight = stacked ? cardHeight / 2 - 2 : 32;
  const platform::CGFloat lowerTop = stacked ? cardHeight / 2 : (cardHeight - rowHeight) / 2;
  platform::CGFloat left = cardWidth;
  for (const auto& control : {editBtn, viewBtn}) {
    if (control->isHidden()) continue;
    const platform::CGFloat width = control->frame().size.width;
    control->setFrame(CGRect{left - width, lowerTop, width, rowHeight});
    left -= width;
  }
  if (stacked) {
    const platform::CGFloat width = followUpBtn->frame().size.width;
    followUpBtn->setFrame(CGRect{cardWidth - width, 2, width, rowHeight});
    left = std::min(left, cardWidth - width);
  }
  CGRect label = sideEffectLabel->frame();
  label.size.width = left - gap - label.origin.x;
  sideEffectLabel->setFrame(label);
}

}  // namespace app
