#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controllers/bars.h"
#include "platform/ui/view_controller.h"

namespace platform {

class UITabBarController;

class UITabBarControllerDelegate {
 public:
  virtual ~UITabBarControllerDelegate() = default;
  virtual bool shouldSelect(UITabBarController& /*tabs*/, UIViewController& /*controller*/) { return true; }
  virtual void didSelect(UITabBarController& /*tabs*/, UIViewController& /*controller*/) {}
};

// Tabs of screens; the selected one is on screen. Selecting in code calls no delegate; a
// user's tap (`simulateTapTab`) asks and tells the delegate as the platform does.
class UITabBarController : public UIViewController {
 public:
  const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return children(); }
  void setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers, bool animated);
  // -1 when there are no tabs.
  int selectedIndex() const { return selected_; }
  void setSelectedIndex(int index);
  std::shared_ptr<UIViewController> selectedViewController() const;
  void setSelectedViewController(const UIViewController& controller);

  UITabBar& tabBar() { return *tabBar_; }
  std::weak_ptr<UITabBarControllerDelegate> delegate;

  // The tab bar's delegate call, made before the switch; subclasses override it.
  virtual void tabBarDidSelectItem(UITabBar& /*bar*/, UITabBarItem& /*item*/) {}
  // A user's tap on a tab: nothing for a disabled item or when the delegate declines;
  // tapping the selected tab of a navigation controller pops it to its root.
  void simulateTapTab(int index);

 protected:
  std::vector<std::shared_ptr<UIViewController>> childrenOnScreen() const override;
  void installChildViews() override;
  // The bar is placed again at every layout: showing or hiding it lays this view out, and the
  // selected screen's safe area follows at once, whatever was presented over the tabs meanwhile.
  void viewWillLayoutSubviews() override;

 private:
  void select(int index);
  void refreshItems();
  void placeTabBar(UIView& own);

  std::shared_ptr<UITabBar> tabBar_ = std::make_shared<UITabBar>();
  int selected_ = -1;
};

}  // namespace platform
