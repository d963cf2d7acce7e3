#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/ui/controllers/bar_items.h"
#include "platform/ui/view.h"

namespace platform {

// Text attributes a bar applies to its titles.
struct UIBarTextAttributes {
  std::optional<UIFont> font;
  std::optional<UIColor> foregroundColor;
};

class UINavigationBar : public UIView {
 public:
  UINavigationBar() : UIView(CGRect{0, 0, 390, 44}) {}
  std::optional<UIColor> barTintColor;
  bool isTranslucent = true;
  UIBarTextAttributes titleTextAttributes;
  std::shared_ptr<UIImage> shadowImage;
};

class UITabBar : public UIView {
 public:
  UITabBar() : UIView(CGRect{0, 0, 390, 49}) {}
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
