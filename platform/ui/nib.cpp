/*
 * Keeps one table of nib builders by name and turns an entry into a woken view tree.
 */
#include "platform/ui/nib.h"

#include <map>

#include "platform/foundation/log.h"

namespace platform {

namespace {

std::map<std::string, UINib::Builder>& builders() {
  static std::map<std::string, UINib::Builder> registered;
  return registered;
}

void wake(UIView& view) {
  // Subviews come first, so a view's awakeFromNib can count on its descendants being awake.
  for (const auto& sub : view.subviews()) wake(*sub);
  view.awakeFromNib();
}

}  // namespace

void UINib::registerNib(const std::string& name, Builder builder) { builders()[name] = std::move(builder); }

void UINib::removeAllNibs() { builders().clear(); }

std::shared_ptr<UINib> UINib::named(const std::string& name) {
  auto found = builders().find(name);
  if (found == builders().end()) {
    Log::warning("No nib named " + name);
    return nullptr;
  }
  // The nib holds its own copy of the builder, so it still works after removeAllNibs.
  return std::make_shared<UINib>(name, found->second);
}

std::shared_ptr<UIView> UINib::instantiate(UIResponder* owner) const {
  auto view = builder_(owner);
  if (view) wake(*view);
  return view;
}

}  // namespace platform
