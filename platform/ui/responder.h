#pragma once

#include <memory>

namespace platform {

// The base of views, controllers and the application. One responder at a time is first (the
// field being edited); handing the role over asks the current one to resign first. A responder
// has identity: others point at it weakly, so it is never copied.
class UIResponder : public std::enable_shared_from_this<UIResponder> {
 public:
  UIResponder() = default;
  UIResponder(const UIResponder&) = delete;
  UIResponder& operator=(const UIResponder&) = delete;
  virtual ~UIResponder() = default;

  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  // False when this responder cannot take the role or the current one refuses to resign.
  virtual bool becomeFirstResponder();
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;
  static std::shared_ptr<UIResponder> currentFirstResponder();

 protected:
  template <class T>
  std::shared_ptr<T> sharedAs() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
  template <class T>
  std::shared_ptr<const T> sharedAs() const {
    return std::static_pointer_cast<const T>(shared_from_this());
  }
  // Takes or drops the role without asking anybody; for the overrides above.
  bool takeFirstResponder();
  void dropFirstResponder();
};

}  // namespace platform
