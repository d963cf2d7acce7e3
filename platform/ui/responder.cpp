#include "platform/ui/responder.h"

namespace platform {

namespace {
std::weak_ptr<UIResponder>& firstResponder() {
  static std::weak_ptr<UIResponder> current;
  return current;
}
}  // namespace

std::shared_ptr<UIResponder> UIResponder::currentFirstResponder() { return firstResponder().lock(); }

bool UIResponder::isFirstResponder() const { return currentFirstResponder().get() == this; }

bool UIResponder::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  return takeFirstResponder();
}

bool UIResponder::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  if (!canResignFirstResponder()) return false;
  dropFirstResponder();
  return true;
}

bool UIResponder::takeFirstResponder() {
  if (auto current = currentFirstResponder(); current && current.get() != this) {
    if (!current->resignFirstResponder()) return false;
  }
  firstResponder() = weak_from_this();
  return true;
}

void UIResponder::dropFirstResponder() {
  if (isFirstResponder()) firstResponder().reset();
}

}  // namespace platform
