#include "platform/ui/controllers/navigation_controller.h"

#include <algorithm>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/screen.h"

namespace platform {

namespace {
bool contains(const std::vector<std::shared_ptr<UIViewController>>& list, const UIViewController* c) {
  return std::any_of(list.begin(), list.end(), [&](const auto& item) { return item.get() == c; });
}
}  // namespace

std::shared_ptr<UINavigationController> UINavigationController::withRoot(
    const std::shared_ptr<UIViewController>& root) {
  auto navigation = std::make_shared<UINavigationController>();
  if (root) navigation->setViewControllers({root}, false);
  return navigation;
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
  return viewControllers().empty() ? nullptr : viewControllers().back();
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const {
  auto top = topViewController();
  if (auto presented = presentedViewController()) return presented;
  return top;
}

void UINavigationController::setViewControllers(
    const std::vector<std::shared_ptr<UIViewController>>& controllers, bool animated) {
  VELM_ASSERT_MAIN_THREAD();
  transition(controllers, animated);
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller,
                                                bool animated) {
  VELM_ASSERT_MAIN_THREAD();
  if (controller == nullptr) return;
  if (controller->parent() != nullptr || controller->presentingViewController() != nullptr) {
    Log::warning("Push refused: the controller is already shown");
    return;
  }
  auto stack = viewControllers();
  stack.push_back(controller);
  transition(std::move(stack), animated);
}

std::shared_ptr<UIViewController> UINavigationController::popViewController(bool animated) {
  VELM_ASSERT_MAIN_THREAD();
  auto stack = viewControllers();
  if (stack.size() < 2) return nullptr;
  auto popped = stack.back();
  stack.pop_back();
  transition(std::move(stack), animated);
  return popped;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToViewController(
    const UIViewController& controller, bool animated) {
  auto stack = viewControllers();
  auto at = std::find_if(stack.begin(), stack.end(), [&](const auto& c) { return c.get() == &controller; });
  if (at == stack.end()) return {};
  std::vector<std::shared_ptr<UIViewController>> popped(at + 1, stack.end());
  stack.erase(at + 1, stack.end());
  transition(std::move(stack), animated);
  return popped;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToRootViewController(bool animated) {
  if (viewControllers().empty()) return {};
  return popToViewController(*viewControllers().front(), animated);
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool) {
  navigationBar_->setHidden(hidden);
  coverTopScreen();
}

void UINavigationController::coverTopScreen() {
  auto top = topViewController();
  if (top == nullptr || top->viewIfLoaded() == nullptr) return;
  const CGFloat covered = navigationBar_->isHidden() ? 0 : navigationBar_->frame().maxY();
  top->viewIfLoaded()->setBarInsets({covered, 0, 0, 0});
}

std::optional<std::string> UINavigationController::backButtonTitle() const {
  const auto& stack = viewControllers();
  // Left bar buttons take the back button's place, as on the phone.
  if (isNavigationBarHidden() || stack.size() < 2 || stack.back()->navigationItem().hidesBackButton ||
      !stack.back()->navigationItem().leftBarButtonItems.empty()) {
    return std::nullopt;
  }
  auto& beneath = stack[stack.size() - 2]->navigationItem();
  if (beneath.backBarButtonItem && beneath.backBarButtonItem->title) return beneath.backBarButtonItem->title;
  if (beneath.title && !beneath.title->empty()) return beneath.title;
  return "Back";
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::childrenOnScreen() const {
  auto top = topViewController();
  if (top == nullptr) return {};
  return {top};
}

void UINavigationController::installChildViews() {
  auto own = view();
  auto top = topViewController();
  for (const auto& child : viewControllers()) {
    if (child != top && child->viewIfLoaded() && child->viewIfLoaded()->superview() == own) {
      child->viewIfLoaded()->removeFromSuperview();
    }
  }
  if (top && top->view()->superview() != own) {
    top->view()->setFrame(own->bounds());
    own->addSubview(top->view());
  }
  placeNavigationBar(*own);
}

void UINavigationController::placeNavigationBar(UIView& own) {
  // The bar lies over the top screen, below the status bar.
  navigationBar_->navigationController_ = sharedAs<UINavigationController>();
  const CGFloat top = own.window() ? own.safeAreaInsets().top : UIScreen::main().safeAreaInsets().top;
  navigationBar_->setFrame({0, top, own.bounds().size.width, UINavigationBar::height});
  navigationBar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  if (navigationBar_->superview().get() == &own) {
    own.bringSubviewToFront(*navigationBar_);
  } else {
    own.addSubview(navigationBar_);
  }
  coverTopScreen();
}

void UINavigationController::transition(std::vector<std::shared_ptr<UIViewController>> stack,
                                        bool animated) {
  const auto old = viewControllers();
  auto oldTop = topViewController();
  auto newTop = stack.empty() ? nullptr : stack.back();
  std::vector<std::shared_ptr<UIViewController>> added, removed;
  for (const auto& c : stack) {
    if (!contains(old, c.get())) added.push_back(c);
  }
  for (const auto& c : old) {
    if (!contains(stack, c.get())) removed.push_back(c);
  }
  for (const auto& c : added) c->willMoveToParent(this);
  for (const auto& c : removed) c->willMoveToParent(nullptr);
  setChildren(stack);

  if (oldTop != newTop) {
    if (newTop && contains(added, newTop.get())) newTop->movingToParent_ = true;
    if (oldTop && contains(removed, oldTop.get())) oldTop->movingFromParent_ = true;
    const bool onScreen = appearance() == Appearance::appeared;
    if (onScreen) {
      auto observer = delegate.lock();
      if (newTop) {
        newTop->loadViewIfNeeded();
        if (observer) observer->willShow(*this, *newTop, animated);
      }
      if (oldTop) oldTop->beginAppearanceTransition(false, animated);
      if (newTop) newTop->beginAppearanceTransition(true, animated);
      installChildViews();
      if (oldTop && oldTop->viewIfLoaded()) oldTop->viewIfLoaded()->removeFromSuperview();
      if (oldTop) oldTop->endAppearanceTransition();
      if (newTop) newTop->endAppearanceTransition();
      if (newTop && observer) observer->didShow(*this, *newTop, animated);
    } else if (oldTop && oldTop->viewIfLoaded()) {
      oldTop->viewIfLoaded()->removeFromSuperview();
    }
    if (newTop) newTop->movingToParent_ = false;
    if (oldTop) oldTop->movingFromParent_ = false;
  }
  for (const auto& c : removed) c->didMoveToParent(nullptr);
  for (const auto& c : added) c->didMoveToParent(this);
}

}  // namespace platform
