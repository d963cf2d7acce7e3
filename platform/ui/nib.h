#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/view.h"

namespace platform {

// Views by nib name: the app registers a builder per nib (cells, custom views). The builder
// receives the nib's owner, if any, so it can connect the owner's outlets; every view it builds
// is woken with `awakeFromNib`.
class UINib {
 public:
  using Builder = std::function<std::shared_ptr<UIView>(UIResponder* owner)>;

  static void registerNib(const std::string& name, Builder builder);
  static void removeAllNibs();
  // None, logged, for a name with no builder.
  static std::shared_ptr<UINib> named(const std::string& name);

  const std::string& name() const { return name_; }
  std::shared_ptr<UIView> instantiate(UIResponder* owner = nullptr) const;
  template <class T>
  std::shared_ptr<T> instantiate(UIResponder* owner = nullptr) const {
    return std::dynamic_pointer_cast<T>(instantiate(owner));
  }

  UINib(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

 private:
  std::string name_;
  Builder builder_;
};

}  // namespace platform
