#include <algorithm>
#include <string>

#include "platform/ui/controllers/bars.h"
#include "platform/ui/controllers/bar_layout.h"
#include "platform/ui/rendering/shape_drawing.h"
#include "platform/ui/rendering/text_drawing.h"
#include "platform/ui/rendering/view_content.h"

namespace platform {

namespace {

constexpr CGFloat kImageSide = 25;
constexpr CGFloat kImageTop = 5;
constexpr CGFloat kTitleTop = 33;
constexpr CGFloat kTitleHeight = 13;
constexpr CGFloat kTitleFontSize = 10;
constexpr CGFloat kBadgeHeight = 18;
constexpr CGFloat kBadgeFontSize = 13;

// A capsule at the top right of the item's image, with its value in white.
void drawBadge(const UITabBarItem& item, CGFloat centreX, CGFloat top, CGContext& context) {
  const UIFont font = UIFont::systemFont(kBadgeFontSize);
  const std::string& value = *item.badgeValue;
  const CGFloat width = std::max(kBadgeHeight, font.widthOf(value) + 10);
  const CGRect badge{centreX + 4, top + 1, width, kBadgeHeight};
  fillRoundedRect(context, badge, kBadgeHeight / 2, item.badgeColor.value_or(UIColor::systemRed()));
  drawLines({value}, font, UIColor::white(), NSTextAlignment::center, badge, context);
}

}  // namespace

void drawTabBar(const UITabBar& bar, CGContext& context, const CGRect& bounds) {
  context.setFillColor(bar.barTintColor.value_or(UIColor::white(0.97, 1)));
  context.fill(bounds);
  strokeLine(context, {bounds.minX(), bounds.minY() + 0.25}, {bounds.maxX(), bounds.minY() + 0.25},
             UIColor::separator(), 0.5);
  const auto& items = bar.items();
  if (items.empty()) return;
  const UIFont font = UIFont::systemFont(kTitleFontSize);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const UITabBarItem& item = *items[i];
    const bool selected = items[i] == bar.selectedItem();
    UIColor color = selected ? bar.tintColor() : bar.unselectedItemTintColor.value_or(UIColor::systemGray());
    if (!item.isEnabled) color = UIColor::systemGray3();
    const CGRect slot = tabBarItemFrame(bar, i).offsetBy(bounds.minX() - bar.bounds().minX(),
                                                         bounds.minY() - bar.bounds().minY());
    const CGFloat left = slot.minX(), width = slot.size.width;
    const CGFloat centreX = slot.midX();
    const auto image = selected && item.selectedImage ? item.selectedImage : item.image;
    if (image) {
      drawImageFitting(*image, {centreX - kImageSide / 2, bounds.minY() + kImageTop, kImageSide, kImageSide},
                       context);
    }
    if (item.title) {
      const CGRect box{left + 2, bounds.minY() + kTitleTop, width - 4, kTitleHeight};
      drawLines({truncatedToFit(*item.title, font, box.size.width)}, font, color, NSTextAlignment::center, box,
                context);
    }
    if (item.badgeValue) drawBadge(item, centreX, bounds.minY(), context);
  }
}

}  // namespace platform
