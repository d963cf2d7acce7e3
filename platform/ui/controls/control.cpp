#include "platform/ui/controls/control.h"

#include <algorithm>

namespace platform {

void UIControl::addTarget(const void* target, Action action, std::uint32_t events) {
  if (action) registrations_.push_back({target, std::move(action), events});
}

void UIControl::removeTarget(const void* target, std::uint32_t events) {
  for (auto& r : registrations_) {
    if (target == nullptr || r.target == target) r.events &= ~events;
  }
  std::erase_if(registrations_, [](const Registration& r) { return r.events == 0; });
}

void UIControl::sendActions(std::uint32_t events) {
  // Actions may add or remove targets; run the ones registered when the event came.
  const auto registrations = registrations_;
  auto self = sharedAs<UIControl>();
  for (const auto& r : registrations) {
    if ((r.events & events) != 0) r.action(*self);
  }
}

std::size_t UIControl::actionCount(std::uint32_t events) const {
  return static_cast<std::size_t>(std::count_if(registrations_.begin(), registrations_.end(),
                                                [&](const Registration& r) { return (r.events & events) != 0; }));
}

std::uint32_t UIControl::state() const {
  std::uint32_t s = UIControlStateNormal;
  if (highlighted_) s |= UIControlStateHighlighted;
  if (!enabled_) s |= UIControlStateDisabled;
  if (selected_) s |= UIControlStateSelected;
  return s;
}

bool UIControl::acceptsTouches() const {
  if (!enabled_ || isHiddenInTree()) return false;
  for (const UIView* v = this; v != nullptr; v = v->superview().get()) {
    if (!v->isUserInteractionEnabled()) return false;
  }
  return true;
}

void UIControl::simulateTap() {
  if (!acceptsTouches()) return;
  sendActions(UIControlEventTouchDown);
  sendActions(UIControlEventTouchUpInside | UIControlEventPrimaryActionTriggered);
}

}  // namespace platform
