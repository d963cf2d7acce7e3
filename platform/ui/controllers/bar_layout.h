#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/controllers/bars.h"

namespace platform {

// Where the bars lay out their items, in the bar's own coordinates: what the drawing draws and
// what a finger touches are the same rectangles.

// The navigation bar's measures, which its drawing keeps to as well.
inline constexpr CGFloat navigationBarImageSide = 24;
inline constexpr CGFloat navigationBarChevronWidth = 12;
inline constexpr CGFloat navigationBarFontSize = 17;

// Tab `index` of `bar`: the bar's width shared equally among its items.
CGRect tabBarItemFrame(const UITabBar& bar, std::size_t index);

struct NavigationBarLayout {
  std::optional<CGRect> back;  // the chevron and its title
  std::vector<std::pair<std::shared_ptr<UIBarButtonItem>, CGRect>> buttons;  // left ones, then right ones
  CGFloat titleLeft = 0;   // the room the title may use
  CGFloat titleRight = 0;
};
// The items of the top screen of the bar's navigation controller, as the bar shows them now.
NavigationBarLayout layoutNavigationBar(const UINavigationBar& bar, const CGRect& bounds);

UIFont barButtonFont(const UIBarButtonItem& item);
// The most of the bar's width the back button takes.
CGFloat backButtonMaxWidth(const CGRect& bounds);

}  // namespace platform
