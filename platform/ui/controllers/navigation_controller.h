#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/controllers/bars.h"
#include "platform/ui/view_controller.h"

namespace platform {

class UINavigationController;

class UINavigationControllerDelegate {
 public:
  virtual ~UINavigationControllerDelegate() = default;
  virtual void willShow(UINavigationController& /*navigation*/, UIViewController& /*controller*/,
                        bool /*animated*/) {}
  virtual void didShow(UINavigationController& /*navigation*/, UIViewController& /*controller*/,
                       bool /*animated*/) {}
};

// A stack of screens; only the top one is on screen. Transitions run at once, in the platform's
// appearance order, when the navigation controller itself is on screen; otherwise only the stack
// changes and the top appears with it.
class UINavigationController : public UIViewController {
 public:
  // UINavigationController(rootViewController:).
  static std::shared_ptr<UINavigationController> withRoot(const std::shared_ptr<UIViewController>& root);

  const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return children(); }
  void setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers, bool animated);
  std::shared_ptr<UIViewController> topViewController() const;
  // The top one, or what it presents.
  std::shared_ptr<UIViewController> visibleViewController() const;

  // Refused, with a log line, for a controller already in a stack or presented.
  void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
  // None when only the root is left.
  std::shared_ptr<UIViewController> popViewController(bool animated);
  std::vector<std::shared_ptr<UIViewController>> popToViewController(const UIViewController& controller,
                                                                      bool animated);
  std::vector<std::shared_ptr<UIViewController>> popToRootViewController(bool animated);

  UINavigationBar& navigationBar() { return *navigationBar_; }
  bool isNavigationBarHidden() const { return navigationBar_->isHidden(); }
  void setNavigationBarHidden(bool hidden, bool animated);
  // What the bar's back button reads: the screen beneath's back item or title, else "Back"; none
  // while the bar is hidden, at the root or when the top screen hides it.
  std::optional<std::string> backButtonTitle() const;
  std::weak_ptr<UINavigationControllerDelegate> delegate;

 protected:
  std::vector<std::shared_ptr<UIViewController>> childrenOnScreen() const override;
  void installChildViews() override;

 private:
  void placeNavigationBar(UIView& own);
  // The bar, where shown, is outside the top screen's safe area.
  void coverTopScreen();
  // Replaces the stack with `stack`, running the appearance of the old and new tops.
  void transition(std::vector<std::shared_ptr<UIViewController>> stack, bool animated);

  std::shared_ptr<UINavigationBar> navigationBar_ = std::make_shared<UINavigationBar>();
};

}  // namespace platform
