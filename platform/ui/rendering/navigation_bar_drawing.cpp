#include <algorithm>
#include <memory>
#include <vector>

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/rendering/shape_drawing.h"
#include "platform/ui/rendering/text_drawing.h"
#include "platform/ui/rendering/view_content.h"

namespace platform {

namespace {

constexpr CGFloat kMargin = 8;
constexpr CGFloat kItemSpacing = 16;
constexpr CGFloat kImageSide = 24;
constexpr CGFloat kChevronWidth = 12;
constexpr CGFloat kBarFontSize = 17;

UIColor barColor(const UINavigationBar& bar) { return bar.barTintColor.value_or(UIColor::white(0.97, 1)); }

CGFloat buttonWidth(const UIBarButtonItem& item, const UIFont& font) {
  if (item.title) return font.widthOf(*item.title);
  return item.image ? kImageSide : 0;
}

UIFont buttonFont(const UIBarButtonItem& item) {
  return item.style == UIBarButtonItem::Style::done ? UIFont::boldSystemFont(kBarFontSize) : UIFont::systemFont(kBarFontSize);
}

// Draws the bar button in the box; a custom view is not drawn here.
void drawButton(const UIBarButtonItem& item, const UIColor& tint, const CGRect& box, CGContext& context) {
  const UIColor color = item.isEnabled ? item.tintColor.value_or(tint) : UIColor::systemGray3();
  if (item.title) {
    const UIFont font = buttonFont(item);
    drawLines({truncatedToFit(*item.title, font, box.size.width)}, font, color, NSTextAlignment::left, box, context);
  } else if (item.image) {
    drawImageFitting(*item.image, {box.minX(), box.midY() - kImageSide / 2, kImageSide, kImageSide}, context);
  }
}

// The back button: a chevron and the title; answers where it ends.
CGFloat drawBackButton(const std::string& title, const UIColor& tint, const CGRect& bounds, CGFloat maxWidth,
                       CGContext& context) {
  const CGFloat x = bounds.minX() + kMargin;
  const CGFloat midY = bounds.midY();
  CGPath chevron;
  chevron.moveTo({x + 9, midY - 9});
  chevron.addLineTo({x + 1, midY});
  chevron.addLineTo({x + 9, midY + 9});
  strokeShape(context, chevron, tint, 2.5);
  const UIFont font = UIFont::systemFont(kBarFontSize);
  const std::string shown = truncatedToFit(title, font, maxWidth - kChevronWidth - kMargin);
  const CGRect box{x + kChevronWidth + 4, bounds.minY(), font.widthOf(shown), bounds.size.height};
  drawLines({shown}, font, tint, NSTextAlignment::left, box, context);
  return box.maxX();
}

}  // namespace

void drawNavigationBar(const UINavigationBar& bar, CGContext& context, const CGRect& bounds) {
  // The bar's background reaches up behind the status bar.
  const CGFloat above = bar.frame().minY();
  context.setFillColor(barColor(bar));
  context.fill({bounds.minX(), bounds.minY() - above, bounds.size.width, bounds.size.height + above});
  strokeLine(context, {bounds.minX(), bounds.maxY() - 0.25}, {bounds.maxX(), bounds.maxY() - 0.25},
             UIColor::separator(), 0.5);
  auto navigation = bar.navigationController();
  auto top = navigation ? navigation->topViewController() : nullptr;
  if (!top) return;
  const UIColor tint = bar.tintColor();
  UINavigationItem& item = top->navigationItem();

  CGFloat left = bounds.minX() + kMargin;
  if (auto back = navigation->backButtonTitle()) {
    left = drawBackButton(*back, tint, bounds, bounds.size.width / 3, context) + kItemSpacing;
  }
  for (const auto& button : item.leftBarButtonItems) {
    const CGFloat width = buttonWidth(*button, buttonFont(*button));
    drawButton(*button, tint, {left, bounds.minY(), width, bounds.size.height}, context);
    left += width + kItemSpacing;
  }
  CGFloat right = bounds.maxX() - kMargin;
  for (const auto& button : item.rightBarButtonItems) {
    const CGFloat width = buttonWidth(*button, buttonFont(*button));
    right -= width;
    drawButton(*button, tint, {right, bounds.minY(), width, bounds.size.height}, context);
    right -= kItemSpacing;
  }

  const auto title = item.title ? item.title : top->title();
  if (!title || title->empty()) return;
  const UIFont font = bar.titleTextAttributes.font.value_or(UIFont::boldSystemFont(kBarFontSize));
  const UIColor color = bar.titleTextAttributes.foregroundColor.value_or(UIColor::label());
  // Centred on the bar where it fits between the buttons, else in the room they leave.
  const CGFloat room = std::max(0.0, right - left);
  const std::string shown = truncatedToFit(*title, font, room);
  const CGFloat width = font.widthOf(shown);
  const CGFloat x = std::clamp(bounds.midX() - width / 2, left, std::max(left, right - width));
  drawLines({shown}, font, color, NSTextAlignment::left, {x, bounds.minY(), width, bounds.size.height}, context);
}

}  // namespace platform
