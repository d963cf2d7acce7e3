#pragma once

#include <memory>

#include "platform/ui/view.h"

namespace platform {

class UIViewController;

// The root of a view tree. Its root controller appears when the window becomes visible; layout
// requested anywhere in the tree runs on a later turn of the main loop.
class UIWindow : public UIView {
 public:
  UIWindow();
  explicit UIWindow(CGRect frame);

  std::shared_ptr<UIViewController> rootViewController() const { return root_; }
  // The old root disappears and the new one appears when the window is visible.
  void setRootViewController(const std::shared_ptr<UIViewController>& controller);
  void makeKeyAndVisible();
  void makeKey();
  bool isKeyWindow() const;
  CGFloat windowLevel = 0;
  UIEdgeInsets safeAreaInsets() const override { return safeArea_; }
  void setSafeAreaInsets(UIEdgeInsets insets) { safeArea_ = insets; }

  // Lays the tree out on a later turn of the main loop, once however often it is asked.
  void scheduleLayout();

 private:
  std::shared_ptr<UIViewController> root_;
  UIEdgeInsets safeArea_;
  bool layoutScheduled_ = false;
};

}  // namespace platform
