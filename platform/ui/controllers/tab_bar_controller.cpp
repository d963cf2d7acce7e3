#include "platform/ui/controllers/tab_bar_controller.h"

#include <algorithm>

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/screen.h"

namespace platform {

void UITabBarController::setViewControllers(
    const std::vector<std::shared_ptr<UIViewController>>& controllers, bool) {
  const bool onScreen = appearance() == Appearance::appeared;
  auto old = selectedViewController();
  for (const auto& c : controllers) c->willMoveToParent(this);
  if (onScreen && old) old->beginAppearanceTransition(false, false);
  for (const auto& c : viewControllers()) {
    if (c->viewIfLoaded() && c->viewIfLoaded()->superview() == viewIfLoaded()) {
      c->viewIfLoaded()->removeFromSuperview();
    }
  }
  setChildren(controllers);
  if (onScreen && old) old->endAppearanceTransition();
  // The selection keeps its index where it can, as on the phone.
  selected_ = controllers.empty() ? -1 : std::clamp(selected_, 0, static_cast<int>(controllers.size()) - 1);
  refreshItems();
  if (onScreen) {
    if (auto now = selectedViewController()) {
      now->beginAppearanceTransition(true, false);
      installChildViews();
      now->endAppearanceTransition();
    }
  }
  for (const auto& c : controllers) c->didMoveToParent(this);
}

std::shared_ptr<UIViewController> UITabBarController::selectedViewController() const {
  if (selected_ < 0 || selected_ >= static_cast<int>(viewControllers().size())) return nullptr;
  return viewControllers()[static_cast<std::size_t>(selected_)];
}

void UITabBarController::setSelectedIndex(int index) { select(index); }

void UITabBarController::setSelectedViewController(const UIViewController& controller) {
  const auto& tabs = viewControllers();
  auto at = std::find_if(tabs.begin(), tabs.end(), [&](const auto& c) { return c.get() == &controller; });
  if (at != tabs.end()) select(static_cast<int>(at - tabs.begin()));
}

void UITabBarController::select(int index) {
  if (index < 0 || index >= static_cast<int>(viewControllers().size()) || index == selected_) return;
  auto old = selectedViewController();
  selected_ = index;
  auto now = selectedViewController();
  refreshItems();
  if (appearance() != Appearance::appeared) return;
  now->loadViewIfNeeded();
  if (old) old->beginAppearanceTransition(false, false);
  now->beginAppearanceTransition(true, false);
  installChildViews();
  if (old) old->endAppearanceTransition();
  now->endAppearanceTransition();
}

void UITabBarController::simulateTapTab(int index) {
  if (index < 0 || index >= static_cast<int>(viewControllers().size())) return;
  auto target = viewControllers()[static_cast<std::size_t>(index)];
  auto item = target->tabBarItem();
  if (!item->isEnabled) return;
  auto observer = delegate.lock();
  if (observer && !observer->shouldSelect(*this, *target)) return;
  tabBarDidSelectItem(*tabBar_, *item);
  if (index == selected_) {
    if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(target)) {
      navigation->popToRootViewController(true);
    }
  } else {
    select(index);
  }
  if (observer) observer->didSelect(*this, *target);
}

std::vector<std::shared_ptr<UIViewController>> UITabBarController::childrenOnScreen() const {
  auto selected = selectedViewController();
  if (selected == nullptr) return {};
  return {selected};
}

void UITabBarController::installChildViews() {
  auto own = view();
  auto selected = selectedViewController();
  for (const auto& child : viewControllers()) {
    if (child != selected && child->viewIfLoaded() && child->viewIfLoaded()->superview() == own) {
      child->viewIfLoaded()->removeFromSuperview();
    }
  }
  if (selected && selected->view()->superview() != own) {
    selected->view()->setFrame(own->bounds());
    own->addSubview(selected->view());
  }
  placeTabBar(*own);
}

void UITabBarController::viewWillLayoutSubviews() {
  UIViewController::viewWillLayoutSubviews();
  if (auto own = viewIfLoaded()) placeTabBar(*own);
}

void UITabBarController::placeTabBar(UIView& own) {
  // The bar lies over the selected screen and reaches down over the bottom of the safe area.
  const CGFloat bottom = own.window() ? own.safeAreaInsets().bottom : UIScreen::main().safeAreaInsets().bottom;
  const CGSize size = own.bounds().size;
  const CGFloat height = UITabBar::itemHeight + bottom;
  tabBar_->setFrame({0, size.height - height, size.width, height});
  tabBar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
  if (tabBar_->superview().get() == &own) {
    own.bringSubviewToFront(*tabBar_);
  } else {
    own.addSubview(tabBar_);
  }
  // What lies under the bar is outside the selected screen's safe area.
  if (auto selected = selectedViewController(); selected && selected->viewIfLoaded()) {
    selected->viewIfLoaded()->setBarInsets({0, 0, tabBar_->isHidden() ? 0 : height, 0});
  }
}

void UITabBarController::refreshItems() {
  tabBar_->items_.clear();
  for (const auto& c : viewControllers()) tabBar_->items_.push_back(c->tabBarItem());
  auto selected = selectedViewController();
  tabBar_->selectedItem_ = selected ? selected->tabBarItem() : nullptr;
}

}  // namespace platform
