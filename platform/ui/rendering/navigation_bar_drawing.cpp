/*
 * Paints a navigation bar: background and bottom line first, then the back button, the bar buttons
 * and the title of the top controller. Without a top controller only the background and the line
 * appear. layoutNavigationBar supplies the button boxes and the left and right limits for the
 * title, and the title is then fitted and placed between those limits here.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/ui/controllers/bar_layout.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/rendering/shape_drawing.h"
#include "platform/ui/rendering/text_drawing.h"
#include "platform/ui/rendering/view_content.h"

namespace platform {

namespace {


UIColor barColor(const UINavigationBar& bar) { return bar.barTintColor.value_or(UIColor::white(0.97, 1)); }

// Draws the bar button in the box; a custom view is not drawn here.
void drawButton(const UIBarButtonItem& item, const UIColor& tint, const CGRect& box, CGContext& context) {
  // A disabled button is grey even if it has its own tint.
  const UIColor color = item.isEnabled ? item.tintColor.value_or(tint) : UIColor::systemGray3();
  // The title wins when an item has both a title and an image.
  if (item.title) {
    const UIFont font = barButtonFont(item);
    drawLines({truncatedToFit(*item.title, font, box.size.width)}, font, color, NSTextAlignment::left, box, context);
  } else if (item.image) {
    drawImageFitting(*item.image, {box.minX(), box.midY() - navigationBarImageSide / 2, navigationBarImageSide, navigationBarImageSide}, context);
  }
}

// The back button in its box: a chevron and the title.
void drawBackButton(const std::string& title, const UIColor& tint, const CGRect& box, CGContext& context) {
  const CGFloat x = box.minX();
  const CGFloat midY = box.midY();
  CGPath chevron;
  // Three points make an arrowhead pointing left, 8 wide and 18 high, centred on the box's height.
  chevron.moveTo({x + 9, midY - 9});
  chevron.addLineTo({x + 1, midY});
  chevron.addLineTo({x + 9, midY + 9});
  strokeShape(context, chevron, tint, 2.5);
  const UIFont font = UIFont::systemFont(navigationBarFontSize);
  const CGRect titleBox{x + navigationBarChevronWidth + 4, box.minY(), box.maxX() - (x + navigationBarChevronWidth + 4), box.size.height};
  // The extra half point lets a title through whole when it measures slightly wider than its box.
  drawLines({truncatedToFit(title, font, titleBox.size.width + 0.5)}, font, tint, NSTextAlignment::left, titleBox,
            context);
}

}  // namespace

void drawNavigationBar(const UINavigationBar& bar, CGContext& context, const CGRect& bounds) {
  // The bar's background reaches up behind the status bar.
  const CGFloat above = bar.frame().minY();
  context.setFillColor(barColor(bar));
  // With the bar's frame starting at 47 and a height of 44, the fill starts 47 above the bounds
  // and is 91 high.
  context.fill({bounds.minX(), bounds.minY() - above, bounds.size.width, bounds.size.height + above});
  // A line half a point thick, centred a quarter point above the lower edge, stays wholly inside
  // the bounds.
  strokeLine(context, {bounds.minX(), bounds.maxY() - 0.25}, {bounds.maxX(), bounds.maxY() - 0.25},
             UIColor::separator(), 0.5);
  auto navigation = bar.navigationController();
  auto top = navigation ? navigation->topViewController() : nullptr;
  if (!top) return;
  const UIColor tint = bar.tintColor();
  UINavigationItem& item = top->navigationItem();
  const NavigationBarLayout layout = layoutNavigationBar(bar, bounds);
  // Relies on the layout setting a back box only when the navigation controller has a back title.
  if (layout.back) drawBackButton(*navigation->backButtonTitle(), tint, *layout.back, context);
  for (const auto& [button, box] : layout.buttons) drawButton(*button, tint, box, context);
  const CGFloat left = layout.titleLeft, right = layout.titleRight;

  // The item's title comes before the controller's. One that is set but empty does not fall back;
  // it leaves the bar without a title.
  const auto title = item.title ? item.title : top->title();
  if (!title || title->empty()) return;
  const UIFont font = bar.titleTextAttributes.font.value_or(UIFont::boldSystemFont(navigationBarFontSize));
  const UIColor color = bar.titleTextAttributes.foregroundColor.value_or(UIColor::label());
  // Centred on the bar where it fits between the buttons, else in the room they leave.
  const CGFloat room = std::max(0.0, right - left);
  const std::string shown = truncatedToFit(*title, font, room);
  const CGFloat width = font.widthOf(shown);
  // In a bar 390 wide with limits 120 and 374, a title 200 wide would be centred at x 95 and moves
  // to 120. The inner maximum keeps the upper limit from falling below the lower one, which
  // std::clamp requires.
  const CGFloat x = std::clamp(bounds.midX() - width / 2, left, std::max(left, right - width));
  drawLines({shown}, font, color, NSTextAlignment::left, {x, bounds.minY(), width, bounds.size.height}, context);
}

}  // namespace platform
