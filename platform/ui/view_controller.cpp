#include "platform/ui/view_controller.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace platform {

namespace {
void postCompletion(std::function<void()> completion) {
  if (completion) RunLoop::main().post(std::move(completion));
}
}  // namespace

UIViewController::~UIViewController() = default;

std::shared_ptr<UIView> UIViewController::view() {
  if (view_ == nullptr && !loadingView_) {
    loadingView_ = true;
    loadView();
    if (view_ == nullptr) setView(std::make_shared<UIView>(UIScreen::main().bounds()));
    loadingView_ = false;
    viewDidLoad();
  }
  return view_;
}

void UIViewController::setView(std::shared_ptr<UIView> view) {
  if (view_) view_->controller_.reset();
  view_ = std::move(view);
  if (view_) view_->controller_ = sharedAs<UIViewController>();
}

void UIViewController::loadView() { setView(std::make_shared<UIView>(UIScreen::main().bounds())); }

void UIViewController::beginAppearanceTransition(bool appearing, bool animated) {
  if (appearing) {
    if (appearance_ == Appearance::appeared || appearance_ == Appearance::appearing) return;
    loadViewIfNeeded();
    appearance_ = Appearance::appearing;
    installChildViews();
    viewWillAppear(animated);
  } else {
    if (appearance_ == Appearance::disappeared || appearance_ == Appearance::disappearing) return;
    appearance_ = Appearance::disappearing;
    viewWillDisappear(animated);
  }
  for (const auto& child : childrenOnScreen()) child->beginAppearanceTransition(appearing, animated);
}

void UIViewController::endAppearanceTransition() {
  if (appearance_ == Appearance::appearing) {
    appearance_ = Appearance::appeared;
    // As on the phone, a screen is laid out by the time it has appeared.
    if (view_ && view_->window()) view_->layoutIfNeeded();
    viewDidAppear(true);
  } else if (appearance_ == Appearance::disappearing) {
    appearance_ = Appearance::disappeared;
    viewDidDisappear(true);
  } else {
    return;
  }
  for (const auto& child : childrenOnScreen()) child->endAppearanceTransition();
}

void UIViewController::setTitle(std::optional<std::string> title) {
  title_ = title;
  navigationItem_.title = title;
  if (tabBarItem_) tabBarItem_->title = title;
}

std::shared_ptr<UITabBarItem> UIViewController::tabBarItem() {
  if (tabBarItem_ == nullptr) tabBarItem_ = std::make_shared<UITabBarItem>(title_, nullptr, nullptr);
  return tabBarItem_;
}

void UIViewController::addChild(const std::shared_ptr<UIViewController>& child) {
  if (child == nullptr || child.get() == this) return;
  child->willMoveToParent(this);
  attachChild(child);
}

void UIViewController::removeFromParent() {
  auto owner = parent();
  if (owner == nullptr) return;
  owner->detachChild(*this);
  didMoveToParent(nullptr);
}

void UIViewController::attachChild(const std::shared_ptr<UIViewController>& child) {
  if (auto old = child->parent()) old->detachChild(*child);
  children_.push_back(child);
  child->parent_ = sharedAs<UIViewController>();
}

void UIViewController::detachChild(const UIViewController& child) {
  std::erase_if(children_, [&](const auto& c) { return c.get() == &child; });
  const_cast<UIViewController&>(child).parent_.reset();
}

void UIViewController::setChildren(const std::vector<std::shared_ptr<UIViewController>>& children) {
  for (const auto& old : children_) old->parent_.reset();
  children_ = children;
  for (const auto& child : children_) {
    if (auto old = child->parent(); old && old.get() != this) old->detachChild(*child);
    child->parent_ = sharedAs<UIViewController>();
  }
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const {
  for (auto owner = parent(); owner; owner = owner->parent()) {
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(owner)) return nav;
  }
  return nullptr;
}

std::shared_ptr<UITabBarController> UIViewController::tabBarController() const {
  for (auto owner = parent(); owner; owner = owner->parent()) {
    if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(owner)) return tabs;
  }
  return nullptr;
}

std::shared_ptr<UIViewController> UIViewController::rootAncestor() {
  auto top = sharedAs<UIViewController>();
  while (auto owner = top->parent()) top = owner;
  return top;
}

std::shared_ptr<UIViewController> UIViewController::presentationContext(UIModalPresentationStyle style) {
  if (style == UIModalPresentationStyle::currentContext ||
      style == UIModalPresentationStyle::overCurrentContext) {
    for (auto c = sharedAs<UIViewController>(); c; c = c->parent()) {
      if (c->definesPresentationContext) return c;
    }
  }
  return rootAncestor();
}

bool UIViewController::coversPresenter(UIModalPresentationStyle style) {
  return style == UIModalPresentationStyle::fullScreen ||
         style == UIModalPresentationStyle::currentContext;
}

std::shared_ptr<UIViewController> UIViewController::presentedViewController() const {
  for (auto c = std::const_pointer_cast<UIViewController>(sharedAs<UIViewController>()); c;
       c = c->parent()) {
    if (c->presented_) return c->presented_;
  }
  return nullptr;
}

std::shared_ptr<UIViewController> UIViewController::presentingViewController() const {
  for (auto c = std::const_pointer_cast<UIViewController>(sharedAs<UIViewController>()); c;
       c = c->parent()) {
    if (auto presenter = c->presenting_.lock()) return presenter;
  }
  return nullptr;
}

namespace {

// An alert lies in a container with a dimming view behind it, as on the phone: a tap on the dimmed
// screen around the alert lands on the dimming view, where an app may listen for it.
std::shared_ptr<UIView> makeDimmedContainer(const std::shared_ptr<UIView>& view, const CGRect& bounds) {
  auto container = std::make_shared<UIView>(bounds);
  container->addSubview(std::make_shared<UIView>(bounds));
  container->addSubview(view);
  return container;
}

}  // namespace

std::shared_ptr<UIView> UIViewController::presentationView() const { return container_ ? container_ : view_; }

void UIViewController::present(const std::shared_ptr<UIViewController>& controller, bool animated,
                               std::function<void()> completion) {
  VELM_ASSERT_MAIN_THREAD();
  if (controller == nullptr) return;
  const UIModalPresentationStyle style =
      controller->modalPresentationStyle == UIModalPresentationStyle::automatic
          ? UIModalPresentationStyle::pageSheet
          : controller->modalPresentationStyle;
  auto context = presentationContext(style);
  if (context->presented_ != nullptr) {
    Log::warning("Presentation refused: the presenter is already presenting a controller");
    return;
  }
  if (controller->presenting_.lock() != nullptr || controller->parent() != nullptr ||
      controller->appearance_ != Appearance::disappeared) {
    Log::warning("Presentation refused: the controller is already shown");
    return;
  }
  auto window = context->isViewLoaded() ? context->view_->window() : nullptr;
  if (window == nullptr) {
    Log::warning("Presentation refused: the presenter is not in a window");
    return;
  }
  context->presented_ = controller;
  context->presentedStyle_ = style;
  controller->presenting_ = context;
  controller->beingPresented_ = true;
  controller->loadViewIfNeeded();
  // A full-screen presentation hides everything on show under it, the screens under an alert or
  // a sheet included, and each of them disappears, the front one first.
  const auto hidden = coversPresenter(style) ? context->shownWithIt() : std::vector<std::shared_ptr<UIViewController>>{};
  if (!hidden.empty()) context->editedUnderCover_ = editedIn(hidden);
  for (const auto& screen : hidden) screen->beginAppearanceTransition(false, animated);
  controller->beginAppearanceTransition(true, animated);
  controller->view_->setFrame(window->bounds());
  if (dynamic_cast<const UIAlertController*>(controller.get())) {
    controller->container_ = makeDimmedContainer(controller->view_, window->bounds());
  }
  window->addSubview(controller->presentationView());
  controller->endAppearanceTransition();
  // Unless the presented screen dismissed itself on appearing, which finished this already.
  for (const auto& screen : hidden) {
    if (screen->appearance_ == Appearance::disappearing) screen->finishBeingCovered();
  }
  controller->beingPresented_ = false;
  postCompletion(std::move(completion));
}

std::vector<std::shared_ptr<UIViewController>> UIViewController::shownWithIt() {
  std::vector<std::shared_ptr<UIViewController>> shown{sharedAs<UIViewController>()};
  for (auto presenter = presenting_.lock(); presenter && !coversPresenter(presenter->presentedStyle_);
       presenter = presenter->presenting_.lock()) {
    shown.push_back(presenter);
  }
  return shown;
}

void UIViewController::finishBeingCovered() {
  endAppearanceTransition();
  if (!view_) return;
  auto outer = presentationView();
  // Put back where it was at the dismissal: under what lay over it (the app's own window views too).
  coveredUnder_.reset();
  if (auto holder = outer->superview()) {
    const auto& siblings = holder->subviews();
    auto at = std::find(siblings.begin(), siblings.end(), outer);
    if (at != siblings.end() && at + 1 != siblings.end()) coveredUnder_ = *(at + 1);
  }
  outer->removeFromSuperview();
}

void UIViewController::dismiss(bool animated, std::function<void()> completion) {
  VELM_ASSERT_MAIN_THREAD();
  if (presentedViewController() != nullptr) {
    // This controller presents: find the context that holds the presentation.
    for (auto c = sharedAs<UIViewController>(); c; c = c->parent()) {
      if (c->presented_) {
        c->dismissPresented(animated);
        break;
      }
    }
  } else if (auto presenter = presentingViewController()) {
    presenter->dismissPresented(animated);
  }
  postCompletion(std::move(completion));
}

void UIViewController::dismissPresented(bool animated) {
  // Everything presented on top of the first presentation goes with it.
  std::vector<std::shared_ptr<UIViewController>> chain;
  for (auto c = presented_; c; c = c->presented_) chain.push_back(c);
  if (chain.empty()) return;
  auto window = chain.front()->view_ ? chain.front()->view_->window() : nullptr;
  // What a full-screen presentation of the chain hid comes back, the bottom screen first.
  const bool hides = coversPresenter(presentedStyle_) || std::any_of(chain.begin(), chain.end(), [](const auto& c) {
                       return c->presented_ && coversPresenter(c->presentedStyle_);
                     });
  std::vector<std::shared_ptr<UIViewController>> uncovered;
  if (hides) {
    auto shown = shownWithIt();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
      // A screen dismissed from its own viewDidAppear: the presentation finishes before the dismissal.
      if ((*it)->appearance_ == Appearance::disappearing) (*it)->finishBeingCovered();
      if ((*it)->appearance_ == Appearance::disappeared) uncovered.push_back(*it);
    }
  }
  if (!window) uncovered.clear();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    (*it)->beingDismissed_ = true;
    (*it)->beginAppearanceTransition(false, animated);
  }
  for (const auto& screen : uncovered) {
    auto over = screen->coveredUnder_.lock();
    if (!over || over->superview() != window) over = chain.front()->presentationView();
    window->insertSubview(screen->presentationView(), *over);
    screen->beginAppearanceTransition(true, animated);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    auto& controller = *it;
    controller->takeOffWindow();
    controller->presented_.reset();
    controller->presenting_.reset();
  }
  presented_.reset();
  for (const auto& screen : uncovered) screen->endAppearanceTransition();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    (*it)->endAppearanceTransition();
    (*it)->beingDismissed_ = false;
  }
  // As on the phone, the field that was being edited when the cover came is edited again.
  auto edited = std::exchange(editedUnderCover_, {}).lock();
  if (edited && !uncovered.empty() && edited->window() == window) edited->becomeFirstResponder();
}

std::weak_ptr<UIView> UIViewController::editedIn(const std::vector<std::shared_ptr<UIViewController>>& screens) {
  auto edited = std::dynamic_pointer_cast<UIView>(UIResponder::currentFirstResponder());
  if (!edited) return {};
  for (const auto& screen : screens) {
    auto shown = screen->presentationView();
    if (shown && edited->isDescendant(*shown)) return edited;
  }
  return {};
}

void UIViewController::takeOffWindow() {
  if (container_) container_->removeFromSuperview();
  container_.reset();
  if (view_) view_->removeFromSuperview();
}

void UIViewController::dropPresentations() {
  for (const auto& child : children_) child->dropPresentations();
  std::vector<std::shared_ptr<UIViewController>> chain;
  for (auto c = presented_; c; c = c->presented_) chain.push_back(c);
  if (chain.empty()) return;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    auto& controller = *it;
    controller->beingDismissed_ = true;
    controller->beginAppearanceTransition(false, false);
    controller->takeOffWindow();
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    (*it)->presented_.reset();
    (*it)->presenting_.reset();
    (*it)->endAppearanceTransition();
    (*it)->beingDismissed_ = false;
  }
  presented_.reset();
}

}  // namespace platform
