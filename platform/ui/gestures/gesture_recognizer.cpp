#include "platform/ui/gestures/gesture_recognizer.h"

#include "platform/ui/view.h"

namespace platform {

UIGestureRecognizer::UIGestureRecognizer(Action action) {
  if (action) registrations_.push_back({nullptr, std::move(action)});
}

void UIGestureRecognizer::addTarget(const void* target, Action action) {
  if (action) registrations_.push_back({target, std::move(action)});
}

void UIGestureRecognizer::removeTarget(const void* target) {
  std::erase_if(registrations_, [&](const Registration& r) { return target == nullptr || r.target == target; });
}

CGPoint UIGestureRecognizer::location(const UIView* in) const {
  auto owner = view();
  if (owner == nullptr) return location_;
  const CGPoint inWindow = owner->convert(location_, nullptr);
  if (in == nullptr) return inWindow;
  // From window coordinates into `in`: the offset of its origin in the window.
  const CGPoint origin = in->convert(CGPoint::zero(), nullptr);
  return {inWindow.x - origin.x, inWindow.y - origin.y};
}

bool UIGestureRecognizer::mayBegin() {
  auto owner = view();
  if (!isEnabled || owner == nullptr || owner->isHiddenInTree()) return false;
  for (const UIView* v = owner.get(); v != nullptr; v = v->superview().get()) {
    if (!v->isUserInteractionEnabled()) return false;
  }
  auto observer = delegate.lock();
  return observer == nullptr || observer->gestureRecognizerShouldBegin(*this);
}

void UIGestureRecognizer::enter(State state, CGPoint location) {
  auto keep = shared_from_this();
  state_ = state;
  location_ = location;
  const auto registrations = registrations_;
  for (const auto& r : registrations) r.action(*this);
  if (state == State::ended || state == State::cancelled || state == State::failed) {
    state_ = State::possible;
  }
}

CGPoint UIGestureRecognizer::viewCenter() const {
  auto owner = view();
  return owner ? CGPoint{owner->bounds().midX(), owner->bounds().midY()} : CGPoint::zero();
}

void UITapGestureRecognizer::simulateTap(CGPoint location) {
  if (mayBegin()) enter(State::ended, location);
}

void UILongPressGestureRecognizer::simulateLongPress(CGPoint location) {
  if (!mayBegin()) return;
  enter(State::began, location);
  enter(State::ended, location);
}

void UISwipeGestureRecognizer::simulateSwipe(UISwipeGestureRecognizerDirection swipe) {
  if ((direction & swipe) != 0 && mayBegin()) enter(State::ended, viewCenter());
}

void UIPinchGestureRecognizer::simulatePinch(CGFloat toScale) {
  if (!mayBegin()) return;
  scale = 1;
  enter(State::began, viewCenter());
  velocity = toScale - 1;
  scale = toScale;
  enter(State::changed, viewCenter());
  velocity = 0;
  enter(State::ended, viewCenter());
}

}  // namespace platform
