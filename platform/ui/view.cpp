#include "platform/ui/view.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/run_loop.h"
#include "platform/graphics/animation.h"
#include "platform/ui/gestures/gesture_recognizer.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace platform {

namespace {

std::optional<UIViewAnimation>& lastAnimationSlot() {
  static std::optional<UIViewAnimation> last;
  return last;
}

CGPoint toWindow(const UIView* view, CGPoint point) {
  for (const UIView* v = view; v != nullptr;) {
    auto parent = v->superview();
    if (parent == nullptr) break;
    const CGRect frame = v->frame();
    point = {point.x - v->bounds().origin.x + frame.origin.x,
             point.y - v->bounds().origin.y + frame.origin.y};
    v = parent.get();
  }
  return point;
}

CGPoint fromWindow(const UIView* view, CGPoint point) {
  std::vector<const UIView*> chain;
  for (const UIView* v = view; v != nullptr && v->superview() != nullptr; v = v->superview().get()) {
    chain.push_back(v);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const CGRect frame = (*it)->frame();
    point = {point.x - frame.origin.x + (*it)->bounds().origin.x,
             point.y - frame.origin.y + (*it)->bounds().origin.y};
  }
  return point;
}

}  // namespace

UIView::UIView(CGRect frame) : layer_(std::make_shared<CALayer>()) {
  bounds_ = {0, 0, frame.size.width, frame.size.height};
  center_ = {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
  applyFrameToLayer();
}

UIView::~UIView() = default;

CGRect UIView::frame() const {
  const CGSize size = transform_.isIdentity() ? bounds_.size : transform_.apply(bounds_).size;
  return {center_.x - size.width / 2, center_.y - size.height / 2, size.width, size.height};
}

// The bounds whose transformed box is `size`: a view turned a quarter turn takes the frame's
// height as its width. A transform that cannot be undone that way (a shear to a line, a turn of
// 45 degrees) keeps the size as given.
CGSize UIView::boundsSizeFitting(CGSize size) const {
  if (transform_.isIdentity()) return size;
  const CGFloat a = std::abs(transform_.a), b = std::abs(transform_.b);
  const CGFloat c = std::abs(transform_.c), d = std::abs(transform_.d);
  const CGFloat determinant = a * d - b * c;
  if (std::abs(determinant) < 1e-9) return size;
  return {(d * size.width - c * size.height) / determinant, (a * size.height - b * size.width) / determinant};
}

void UIView::setFrame(CGRect frame) {
  VELM_ASSERT_MAIN_THREAD();
  center_ = {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
  const CGSize oldSize = bounds_.size;
  bounds_.size = boundsSizeFitting(frame.size);
  applyFrameToLayer();
  if (oldSize != bounds_.size) {
    resizeSubviews(oldSize);
    didResize();
  }
}

void UIView::setBounds(CGRect bounds) {
  VELM_ASSERT_MAIN_THREAD();
  const CGSize oldSize = bounds_.size;
  bounds_ = bounds;
  applyFrameToLayer();
  if (oldSize != bounds_.size) {
    resizeSubviews(oldSize);
    didResize();
  }
}

void UIView::setCenter(CGPoint center) {
  VELM_ASSERT_MAIN_THREAD();
  center_ = center;
  applyFrameToLayer();
}

void UIView::setTransform(const CGAffineTransform& transform) {
  VELM_ASSERT_MAIN_THREAD();
  transform_ = transform;
  layer_->affineTransform = transform;
  applyFrameToLayer();
}

void UIView::applyFrameToLayer() { layer_->frame = frame(); }

void UIView::resizeSubviews(CGSize oldSize) {
  setNeedsLayout();
  if (!autoresizesSubviews_) return;
  const CGFloat dw = bounds_.size.width - oldSize.width;
  const CGFloat dh = bounds_.size.height - oldSize.height;
  // The change is shared equally among the flexible margins and size of each axis.
  auto share = [](std::uint32_t mask, std::uint32_t lead, std::uint32_t size, std::uint32_t trail,
                  CGFloat delta, CGFloat& origin, CGFloat& length) {
    const int parts = ((mask & lead) != 0) + ((mask & size) != 0) + ((mask & trail) != 0);
    if (parts == 0) return;
    const CGFloat part = delta / parts;
    if ((mask & lead) != 0) origin += part;
    if ((mask & size) != 0) length += part;
  };
  for (const auto& sub : subviews_) {
    const std::uint32_t mask = sub->autoresizingMask_;
    if (mask == UIViewAutoresizingNone) continue;
    CGRect f = sub->frame();
    share(mask, UIViewAutoresizingFlexibleLeftMargin, UIViewAutoresizingFlexibleWidth,
          UIViewAutoresizingFlexibleRightMargin, dw, f.origin.x, f.size.width);
    share(mask, UIViewAutoresizingFlexibleTopMargin, UIViewAutoresizingFlexibleHeight,
          UIViewAutoresizingFlexibleBottomMargin, dh, f.origin.y, f.size.height);
    sub->setFrame(f);
  }
}

CGPoint UIView::convert(CGPoint point, const UIView* to) const {
  const CGPoint inWindow = toWindow(this, point);
  return to == nullptr ? inWindow : fromWindow(to, inWindow);
}

CGRect UIView::convert(const CGRect& rect, const UIView* to) const {
  return {convert(rect.origin, to), rect.size};
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) {
  insertSubview(view, subviews_.size());
}

void UIView::insertSubview(const std::shared_ptr<UIView>& view, std::size_t index) {
  VELM_ASSERT_MAIN_THREAD();
  if (view == nullptr || view.get() == this || isDescendant(*view)) return;
  const auto oldWindow = view->window();
  if (view->superview().get() == this) {
    std::erase(subviews_, view);
  } else {
    view->willMoveToSuperview(this);
    if (auto old = view->superview()) {
      std::erase(old->subviews_, view);
      view->layer_->removeFromSuperlayer();
    }
  }
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  layer_->insertSublayer(view->layer_, index);
  view->superview_ = sharedAs<UIView>();
  view->didMoveToSuperview();
  view->moveToWindow(oldWindow);
  setNeedsLayout();
}

void UIView::insertSubview(const std::shared_ptr<UIView>& view, const UIView& below) {
  VELM_ASSERT_MAIN_THREAD();
  auto at = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& v) { return v.get() == &below; });
  insertSubview(view, static_cast<std::size_t>(at - subviews_.begin()));
}

void UIView::insertSubviewAbove(const std::shared_ptr<UIView>& view, const UIView& above) {
  VELM_ASSERT_MAIN_THREAD();
  auto at = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& v) { return v.get() == &above; });
  insertSubview(view, at == subviews_.end() ? subviews_.size()
                                            : static_cast<std::size_t>(at - subviews_.begin()) + 1);
}

void UIView::removeFromSuperview() {
  VELM_ASSERT_MAIN_THREAD();
  auto parent = superview();
  if (parent == nullptr) return;
  const auto oldWindow = window();
  auto self = sharedAs<UIView>();
  willMoveToSuperview(nullptr);
  std::erase(parent->subviews_, self);
  layer_->removeFromSuperlayer();
  superview_.reset();
  didMoveToSuperview();
  moveToWindow(oldWindow);
  parent->setNeedsLayout();
}

void UIView::moveToWindow(const std::shared_ptr<UIWindow>& oldWindow) {
  const auto newWindow = window();
  if (newWindow == oldWindow) return;
  // A field taken off the screen stops being edited.
  if (auto responder = std::dynamic_pointer_cast<UIView>(currentFirstResponder());
      responder && oldWindow && (responder.get() == this || responder->isDescendant(*this))) {
    responder->resignFirstResponder();
  }
  std::function<void(UIView&)> notify = [&](UIView& view) {
    view.didMoveToWindow();
    for (const auto& sub : view.subviews_) notify(*sub);
  };
  notify(*this);
  if (newWindow) setNeedsLayout();
}

void UIView::bringSubviewToFront(const UIView& view) {
  VELM_ASSERT_MAIN_THREAD();
  auto at = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& v) { return v.get() == &view; });
  if (at == subviews_.end()) return;
  auto keep = *at;
  subviews_.erase(at);
  subviews_.push_back(keep);
  layer_->addSublayer(keep->layer_);
}

void UIView::sendSubviewToBack(const UIView& view) {
  VELM_ASSERT_MAIN_THREAD();
  auto at = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& v) { return v.get() == &view; });
  if (at == subviews_.end()) return;
  auto keep = *at;
  subviews_.erase(at);
  subviews_.insert(subviews_.begin(), keep);
  layer_->insertSublayer(keep->layer_, 0);
}

bool UIView::isDescendant(const UIView& of) const {
  for (const UIView* v = this; v != nullptr; v = v->superview_.lock().get()) {
    if (v == &of) return true;
  }
  return false;
}

std::shared_ptr<UIView> UIView::viewWithTag(int tag) {
  if (tag_ == tag) return sharedAs<UIView>();
  for (const auto& sub : subviews_) {
    if (auto found = sub->viewWithTag(tag)) return found;
  }
  return nullptr;
}

std::shared_ptr<UIWindow> UIView::window() const {
  std::shared_ptr<UIView> top;
  for (auto parent = superview_.lock(); parent; parent = parent->superview_.lock()) top = parent;
  if (top) return std::dynamic_pointer_cast<UIWindow>(top);
  // Without a superview only a window itself is in a window. weak_from_this: views under
  // construction are not shared yet.
  auto self = std::const_pointer_cast<UIResponder>(weak_from_this().lock());
  return std::dynamic_pointer_cast<UIWindow>(self);
}

UIColor UIView::tintColor() const {
  if (tintColor_) return *tintColor_;
  if (auto parent = superview()) return parent->tintColor();
  return UIColor::systemBlue();
}

void UIView::setTintColor(std::optional<UIColor> color) {
  VELM_ASSERT_MAIN_THREAD();
  tintColor_ = color;
  notifyTintChanged();
}

void UIView::notifyTintChanged() {
  tintColorDidChange();
  for (const auto& sub : subviews_) {
    if (!sub->tintColor_) sub->notifyTintChanged();
  }
}

void UIView::setHidden(bool hidden) {
  VELM_ASSERT_MAIN_THREAD();
  if (layer_->isHidden == hidden) return;
  layer_->isHidden = hidden;
  if (auto parent = superview()) parent->setNeedsLayout();
}

void UIView::invalidateIntrinsicContentSize() {
  VELM_ASSERT_MAIN_THREAD();
  setNeedsLayout();
  if (auto parent = superview()) parent->setNeedsLayout();
}

bool UIView::isHiddenInTree() const {
  for (const UIView* v = this; v != nullptr; v = v->superview_.lock().get()) {
    if (v->isHidden() || v->alpha() <= 0.01) return true;
  }
  return false;
}

void UIView::setNeedsLayout() {
  VELM_ASSERT_MAIN_THREAD();
  needsLayout_ = true;
  if (auto w = window()) w->scheduleLayout();
}

void UIView::layoutIfNeeded() {
  VELM_ASSERT_MAIN_THREAD();
  if (needsLayout_) {
    needsLayout_ = false;
    auto controller = controller_.lock();
    if (controller) controller->viewWillLayoutSubviews();
    layoutSubviews();
    if (controller) controller->viewDidLayoutSubviews();
  }
  const auto children = subviews_;
  for (const auto& sub : children) sub->layoutIfNeeded();
}

CGSize UIView::sizeThatFits(CGSize) const {
  const CGSize intrinsic = intrinsicContentSize();
  if (intrinsic.width != noIntrinsicMetric && intrinsic.height != noIntrinsicMetric) return intrinsic;
  return bounds_.size;
}

void UIView::sizeToFit() {
  VELM_ASSERT_MAIN_THREAD();
  const CGRect f = frame();
  setFrame({f.origin, sizeThatFits(f.size)});
}

UIEdgeInsets UIView::safeAreaInsets() const {
  auto w = window();
  if (w == nullptr || w.get() == this) return UIEdgeInsets::zero();
  const UIEdgeInsets windowInsets = w->safeAreaInsets();
  const CGRect windowBounds = w->bounds();
  // The safe region in the window's space: inside the window's insets and every enclosing bar.
  CGFloat top = windowBounds.minY() + windowInsets.top;
  CGFloat left = windowBounds.minX() + windowInsets.left;
  CGFloat bottom = windowBounds.maxY() - windowInsets.bottom;
  CGFloat right = windowBounds.maxX() - windowInsets.right;
  std::shared_ptr<const UIView> holder;
  for (const UIView* view = this; view != nullptr && view != w.get(); holder = view->superview(), view = holder.get()) {
    const UIEdgeInsets bars = view->barInsets_;
    if (bars == UIEdgeInsets::zero()) continue;
    const CGRect covered = view->convert(view->bounds(), nullptr);
    top = std::max(top, covered.minY() + bars.top);
    left = std::max(left, covered.minX() + bars.left);
    bottom = std::min(bottom, covered.maxY() - bars.bottom);
    right = std::min(right, covered.maxX() - bars.right);
  }
  const CGRect inWindow = convert(bounds_, nullptr);
  return {std::max(0.0, top - inWindow.minY()), std::max(0.0, left - inWindow.minX()),
          std::max(0.0, inWindow.maxY() - bottom), std::max(0.0, inWindow.maxX() - right)};
}

void UIView::setBarInsets(UIEdgeInsets insets) {
  if (insets == barInsets_) return;
  barInsets_ = insets;
  // The safe area of every view inside moves with the bars, so each lays itself out again.
  setNeedsLayoutInTree();
}

void UIView::setNeedsLayoutInTree() {
  setNeedsLayout();
  for (const auto& sub : subviews_) sub->setNeedsLayoutInTree();
}

void UIView::addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint) {
  VELM_ASSERT_MAIN_THREAD();
  if (constraint == nullptr) return;
  constraints_.push_back(constraint);
  constraint->isActive = true;
  setNeedsLayout();
}

void UIView::removeConstraint(const NSLayoutConstraint& constraint) {
  VELM_ASSERT_MAIN_THREAD();
  std::erase_if(constraints_, [&](const auto& c) { return c.get() == &constraint; });
}

std::shared_ptr<UIView> UIView::hitTest(CGPoint point) {
  VELM_ASSERT_MAIN_THREAD();
  if (isHidden() || alpha() < 0.01 || !userInteractionEnabled_ || !pointInside(point)) return nullptr;
  const auto children = subviews_;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const UIView& child = **it;
    const CGRect frame = child.frame();
    const CGPoint inChild{point.x - frame.origin.x + child.bounds_.origin.x,
                          point.y - frame.origin.y + child.bounds_.origin.y};
    if (auto hit = (*it)->hitTest(inChild)) return hit;
  }
  return sharedAs<UIView>();
}

bool UIView::endEditing(bool force) {
  VELM_ASSERT_MAIN_THREAD();
  auto responder = std::dynamic_pointer_cast<UIView>(currentFirstResponder());
  if (responder == nullptr || !responder->isDescendant(*this)) return false;
  if (responder->resignFirstResponder()) return true;
  if (!force) return false;
  responder->dropFirstResponder();
  return true;
}

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
  VELM_ASSERT_MAIN_THREAD();
  if (recognizer == nullptr) return;
  if (auto old = recognizer->view()) old->removeGestureRecognizer(*recognizer);
  gestures_.push_back(recognizer);
  recognizer->view_ = sharedAs<UIView>();
}

void UIView::removeGestureRecognizer(const UIGestureRecognizer& recognizer) {
  VELM_ASSERT_MAIN_THREAD();
  std::erase_if(gestures_, [&](const auto& g) {
    if (g.get() != &recognizer) return false;
    g->view_.reset();
    return true;
  });
}

void UIView::animate(TimeInterval duration, const std::function<void()>& animations,
                     std::function<void(bool)> completion) {
  VELM_ASSERT_MAIN_THREAD();
  animate(duration, 0, UIViewAnimationOptionNone, animations, std::move(completion));
}

void UIView::animate(TimeInterval duration, TimeInterval delay, std::uint32_t options,
                     const std::function<void()>& animations, std::function<void(bool)> completion) {
  VELM_ASSERT_MAIN_THREAD();
  lastAnimationSlot() = UIViewAnimation{duration, delay, options};
  AnimationsUnderWay::note(delay + duration);
  if (animations) animations();
  if (completion) {
    RunLoop::main().postAfter(delay + duration, [completion = std::move(completion)] { completion(true); });
  }
}

void UIView::animate(TimeInterval duration, TimeInterval delay, CGFloat, CGFloat,
                     std::uint32_t options, const std::function<void()>& animations,
                     std::function<void(bool)> completion) {
  VELM_ASSERT_MAIN_THREAD();
  animate(duration, delay, options, animations, std::move(completion));
}

void UIView::transition(const std::shared_ptr<UIView>&, TimeInterval duration, std::uint32_t options,
                        const std::function<void()>& animations, std::function<void(bool)> completion) {
  animate(duration, 0, options, animations, std::move(completion));
}

std::optional<UIViewAnimation> UIView::lastAnimation() { return lastAnimationSlot(); }

}  // namespace platform
