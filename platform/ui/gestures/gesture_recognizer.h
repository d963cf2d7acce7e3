#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/geometry.h"

namespace platform {

class UIGestureRecognizer;
class UIView;

class UIGestureRecognizerDelegate {
 public:
  virtual ~UIGestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer& /*recognizer*/) { return true; }
  virtual bool shouldRecognizeSimultaneouslyWith(UIGestureRecognizer& /*recognizer*/,
                                                 UIGestureRecognizer& /*other*/) {
    return false;
  }
};

// Turns a user's touches on its view into actions. Headless, the touches come from the
// `simulate...` members of the concrete recognisers, which tests and the hosts call.
class UIGestureRecognizer : public std::enable_shared_from_this<UIGestureRecognizer> {
 public:
  enum class State { possible, began, changed, ended, cancelled, failed };
  static constexpr State recognized = State::ended;
  using Action = std::function<void(UIGestureRecognizer&)>;

  explicit UIGestureRecognizer(Action action = nullptr);
  virtual ~UIGestureRecognizer() = default;

  // `target` identifies the registration for `removeTarget`; it may be null.
  void addTarget(const void* target, Action action);
  void removeTarget(const void* target);
  std::shared_ptr<UIView> view() const { return view_.lock(); }
  State state() const { return state_; }
  // Where the touch is, in `view`'s coordinates (the window's when null).
  CGPoint location(const UIView* in) const;
  bool isEnabled = true;
  bool cancelsTouchesInView = true;
  std::weak_ptr<UIGestureRecognizerDelegate> delegate;

 protected:
  // Whether the view can be touched and the delegate lets the gesture begin.
  bool mayBegin();
  // Enters `state` with the touch at `location` (in the view's bounds) and runs the actions.
  void enter(State state, CGPoint location);
  // The middle of the view, where a simulated touch lands unless told otherwise.
  CGPoint viewCenter() const;

 private:
  friend class UIView;
  struct Registration {
    const void* target;
    Action action;
  };
  std::vector<Registration> registrations_;
  std::weak_ptr<UIView> view_;
  State state_ = State::possible;
  CGPoint location_;
};

class UITapGestureRecognizer : public UIGestureRecognizer {
 public:
  using UIGestureRecognizer::UIGestureRecognizer;
  int numberOfTapsRequired = 1;
  int numberOfTouchesRequired = 1;
  void simulateTap() { simulateTap(viewCenter()); }
  void simulateTap(CGPoint location);
};

class UILongPressGestureRecognizer : public UIGestureRecognizer {
 public:
  using UIGestureRecognizer::UIGestureRecognizer;
  double minimumPressDuration = 0.5;
  // Began, then ended.
  void simulateLongPress() { simulateLongPress(viewCenter()); }
  void simulateLongPress(CGPoint location);
};

enum UISwipeGestureRecognizerDirection : unsigned {
  UISwipeGestureRecognizerDirectionRight = 1 << 0,
  UISwipeGestureRecognizerDirectionLeft = 1 << 1,
  UISwipeGestureRecognizerDirectionUp = 1 << 2,
  UISwipeGestureRecognizerDirectionDown = 1 << 3,
};

class UISwipeGestureRecognizer : public UIGestureRecognizer {
 public:
  using UIGestureRecognizer::UIGestureRecognizer;
  unsigned direction = UISwipeGestureRecognizerDirectionRight;
  // Recognised only for a direction the recogniser watches.
  void simulateSwipe(UISwipeGestureRecognizerDirection swipe);
};

class UIPinchGestureRecognizer : public UIGestureRecognizer {
 public:
  using UIGestureRecognizer::UIGestureRecognizer;
  CGFloat scale = 1;
  CGFloat velocity = 0;
  // Began at scale 1, changed to `toScale`, ended.
  void simulatePinch(CGFloat toScale);
};

}  // namespace platform
