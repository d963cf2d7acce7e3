/*
 * Keeps a window's root controller, visibility and key status in step. A root set while the window
 * is hidden has its view installed at once, and makeKeyAndVisible runs its appearance transition
 * later. Layout requests collapse into one posted turn of the main loop.
 */
#include "platform/ui/window.h"

#include "platform/foundation/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_controller.h"

namespace platform {

UIWindow::UIWindow() : UIWindow(UIScreen::main().bounds()) {}

UIWindow::UIWindow(CGRect frame) : UIView(frame), safeArea_(UIScreen::main().safeAreaInsets()) {
  setHidden(true);
}

void UIWindow::setRootViewController(const std::shared_ptr<UIViewController>& controller) {
  // Setting the same root again must stop here: the steps below would add its view and then remove
  // it as the old root's.
  if (controller == root_) return;
  const bool visible = !isHidden();
  auto old = root_;
  // What the old root presents leaves with it, rather than staying over the new one.
  if (old) old->dropPresentations();
  if (old && visible) old->beginAppearanceTransition(false, false);
  root_ = controller;
  if (controller) {
    controller->view()->setFrame(bounds());
    addSubview(controller->view());
    if (visible) controller->beginAppearanceTransition(true, false);
  }
  if (old) {
    if (visible) old->endAppearanceTransition();
    // Asking for the view only if loaded avoids building one just to remove it.
    if (old->viewIfLoaded()) old->viewIfLoaded()->removeFromSuperview();
  }
  if (controller && visible) controller->endAppearanceTransition();
}

void UIWindow::makeKeyAndVisible() {
  makeKey();
  if (!isHidden()) return;
  setHidden(false);
  if (root_) {
    root_->beginAppearanceTransition(true, false);
    root_->endAppearanceTransition();
  }
}

void UIWindow::makeKey() { UIApplication::shared().setKeyWindow(sharedAs<UIWindow>()); }

bool UIWindow::isKeyWindow() const { return UIApplication::shared().keyWindow().get() == this; }

void UIWindow::scheduleLayout() {
  if (layoutScheduled_) return;
  layoutScheduled_ = true;
  RunLoop::main().post([weak = std::weak_ptr<UIWindow>(sharedAs<UIWindow>())] {
    if (auto window = weak.lock()) {
      // Cleared before the layout runs, so a request made during it posts another turn instead of
      // being lost.
      window->layoutScheduled_ = false;
      window->layoutIfNeeded();
    }
  });
}

}  // namespace platform
