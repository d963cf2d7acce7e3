#include "platform/ui/controllers/bar_layout.h"

#include <algorithm>

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/rendering/text_drawing.h"

namespace platform {

namespace {

constexpr CGFloat kMargin = 8;
constexpr CGFloat kItemSpacing = 16;

CGFloat buttonWidth(const UIBarButtonItem& item) {
  if (item.title) return barButtonFont(item).widthOf(*item.title);
  return item.image ? navigationBarImageSide : 0;
}

}  // namespace

CGRect tabBarItemFrame(const UITabBar& bar, std::size_t index) {
  const CGRect bounds = bar.bounds();
  const auto count = std::max<std::size_t>(1, bar.items().size());
  const CGFloat width = bounds.size.width / static_cast<CGFloat>(count);
  return {bounds.minX() + width * static_cast<CGFloat>(index), bounds.minY(), width, bounds.size.height};
}

UIFont barButtonFont(const UIBarButtonItem& item) {
  return item.style == UIBarButtonItem::Style::done ? UIFont::boldSystemFont(navigationBarFontSize)
                                                    : UIFont::systemFont(navigationBarFontSize);
}

CGFloat backButtonMaxWidth(const CGRect& bounds) { return bounds.size.width / 3; }

NavigationBarLayout layoutNavigationBar(const UINavigationBar& bar, const CGRect& bounds) {
  NavigationBarLayout layout;
  auto navigation = bar.navigationController();
  auto top = navigation ? navigation->topViewController() : nullptr;
  if (!top) return layout;
  CGFloat left = bounds.minX() + kMargin;
  if (auto back = navigation->backButtonTitle()) {
    const UIFont font = UIFont::systemFont(navigationBarFontSize);
    const std::string shown = truncatedToFit(*back, font, backButtonMaxWidth(bounds) - navigationBarChevronWidth - kMargin);
    const CGFloat end = left + navigationBarChevronWidth + 4 + font.widthOf(shown);
    layout.back = CGRect{left, bounds.minY(), end - left, bounds.size.height};
    left = end + kItemSpacing;
  }
  UINavigationItem& item = top->navigationItem();
  for (const auto& button : item.leftBarButtonItems) {
    const CGFloat width = buttonWidth(*button);
    layout.buttons.emplace_back(button, CGRect{left, bounds.minY(), width, bounds.size.height});
    left += width + kItemSpacing;
  }
  CGFloat right = bounds.maxX() - kMargin;
  for (const auto& button : item.rightBarButtonItems) {
    const CGFloat width = buttonWidth(*button);
    right -= width;
    layout.buttons.emplace_back(button, CGRect{right, bounds.minY(), width, bounds.size.height});
    right -= kItemSpacing;
  }
  layout.titleLeft = left;
  layout.titleRight = right;
  return layout;
}

}  // namespace platform
