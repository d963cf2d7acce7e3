#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/ui/controllers/bar_items.h"
#include "platform/ui/view.h"

namespace platform {

class UINavigationController;

// Text attributes a bar applies to its titles.
struct UIBarTextAttributes {
  std::optional<UIFont> font;
  std::optional<UIColor> foregroundColor;
};

// The bar along the top of a navigation controller's view: the top screen's title, back button
// and bar buttons.
class UINavigationBar : public UIView {
 public:
  static constexpr CGFloat height = 44;

  UINavigationBar() : UIView(CGRect{0, 0, 390, height}) {}
  std::optional<UIColor> barTintColor;
  bool isTranslucent = true;
  UIBarTextAttributes titleTextAttributes;
  std::shared_ptr<UIImage> shadowImage;
  // The controller whose stack the bar shows; none once it is gone.
  std::shared_ptr<UINavigationController> navigationController() const { return navigationController_.lock(); }

 private:
  friend class UINavigationController;
  std::weak_ptr<UINavigationController> navigationController_;
};

// The bar along the bottom of a tab bar controller's view, one item per tab; it reaches down
// over the bottom of the safe area.
class UITabBar : public UIView {
 public:
  static constexpr CGFloat itemHeight = 49;

  UITabBar() : UIView(CGRect{0, 0, 390, itemHeight}) {}
  const std::vector<std::shared_ptr<UITabBarItem>>& items() const { return items_; }
  std::shared_ptr<UITabBarItem> selectedItem() const { return selectedItem_; }
  std::optional<UIColor> barTintColor;
  std::optional<UIColor> unselectedItemTintColor;
  bool isTranslucent = true;

 private:
  friend class UITabBarController;
  std::vector<std::shared_ptr<UITabBarItem>> items_;
  std::shared_ptr<UITabBarItem> selectedItem_;
};

}  // namespace platform
