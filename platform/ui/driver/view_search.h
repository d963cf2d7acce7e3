#pragma once

#include <functional>
#include <memory>

#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"

namespace platform {

// Which views a search looks at and which of the kind wanted it takes.
using ViewFilter = std::function<bool(const UIView&)>;

// The nearest view above `view` of the type asked for.
template <class Container>
std::shared_ptr<Container> ancestorOfType(const UIView& view) {
  for (auto up = view.superview(); up; up = up->superview()) {
    if (auto typed = std::dynamic_pointer_cast<Container>(up)) return typed;
  }
  return nullptr;
}

// The front-most view inside `view` (not `view` itself) of the type asked for that `takes`
// accepts, looking only into views that `shows` lets through, front-most subviews first.
template <class Wanted>
std::shared_ptr<Wanted> frontDescendantOfType(const UIView& view, const ViewFilter& shows, const ViewFilter& takes) {
  const auto& subviews = view.subviews();
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    if (!shows(**it)) continue;
    if (auto typed = std::dynamic_pointer_cast<Wanted>(*it); typed && takes(*typed)) return typed;
    if (auto inside = frontDescendantOfType<Wanted>(**it, shows, takes)) return inside;
  }
  return nullptr;
}

// The view of the type asked for nearest to `view`: `view` itself, one inside it, or else one
// inside the nearest view holding it that has one, as a control lies beside its title in a row, a
// card or a sheet. The search goes no higher than a screen's own view, a scroll view or the window,
// so a name never reaches a control elsewhere on the screen.
template <class Wanted>
std::shared_ptr<Wanted> nearestOfType(const std::shared_ptr<UIView>& view, const ViewFilter& shows,
                                      const ViewFilter& takes) {
  for (auto up = view; up; up = up->superview()) {
    if (auto typed = std::dynamic_pointer_cast<Wanted>(up); typed && takes(*typed)) return typed;
    if (auto inside = frontDescendantOfType<Wanted>(*up, shows, takes)) return inside;
    auto holder = up->superview();
    if (!holder || !holder->superview() || holder->owningController() ||
        std::dynamic_pointer_cast<UIScrollView>(holder)) {
      break;
    }
  }
  return nullptr;
}

}  // namespace platform
