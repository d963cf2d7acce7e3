#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/view.h"

namespace platform {

enum UIControlEvents : std::uint32_t {
  UIControlEventTouchDown = 1 << 0,
  UIControlEventTouchDownRepeat = 1 << 1,
  UIControlEventTouchDragInside = 1 << 2,
  UIControlEventTouchDragOutside = 1 << 3,
  UIControlEventTouchUpInside = 1 << 6,
  UIControlEventTouchUpOutside = 1 << 7,
  UIControlEventTouchCancel = 1 << 8,
  UIControlEventValueChanged = 1 << 12,
  UIControlEventPrimaryActionTriggered = 1 << 13,
  UIControlEventEditingDidBegin = 1 << 16,
  UIControlEventEditingChanged = 1 << 17,
  UIControlEventEditingDidEnd = 1 << 18,
  UIControlEventEditingDidEndOnExit = 1 << 19,
  UIControlEventAllTouchEvents = 0x00000FFF,
  UIControlEventAllEditingEvents = 0x000F0000,
  UIControlEventAllEvents = 0xFFFFFFFF,
};

enum UIControlState : std::uint32_t {
  UIControlStateNormal = 0,
  UIControlStateHighlighted = 1 << 0,
  UIControlStateDisabled = 1 << 1,
  UIControlStateSelected = 1 << 2,
};

// Where a control lays out its content across its width; the phone's default is the centre.
enum class UIControlContentHorizontalAlignment { center, left, right, fill, leading, trailing };

// A view that reports user actions to targets, per event. Changing a control's value in
// code sends nothing; only a user's action (the `simulate...` members) or `sendActions`
// does.
class UIControl : public UIView {
 public:
  using Action = std::function<void(UIControl& sender)>;

  using UIView::UIView;

  // `target` identifies the registration for `removeTarget`; it may be null. The action must not
  // keep a raw pointer to anything that can go before the control does.
  void addTarget(const void* target, Action action, std::uint32_t events);
  // A target's member function as the action, as a selector names one on the phone. The target
  // is held weakly: once it is gone its action is skipped.
  template <class Target, class Owner>
    requires std::derived_from<Target, Owner>
  void addTarget(const std::shared_ptr<Target>& target, void (Owner::*selector)(), std::uint32_t events) {
    std::weak_ptr<Target> weak = target;
    addTarget(static_cast<const void*>(target.get()), [weak, selector](UIControl&) {
      if (auto alive = weak.lock()) ((*alive).*selector)();
    }, events);
  }
  // All of the target's actions for those events; a null target removes every target's.
  void removeTarget(const void* target, std::uint32_t events);
  void sendActions(std::uint32_t events);
  std::size_t actionCount(std::uint32_t events) const;

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected) { selected_ = selected; }
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
  std::uint32_t state() const;

  UIControlContentHorizontalAlignment contentHorizontalAlignment = UIControlContentHorizontalAlignment::center;

  // Whether a user could touch it now: enabled, interactive and visible.
  bool acceptsTouches() const;
  // A user's tap: touch down, then touch up inside (and the primary action).
  virtual void simulateTap();

 private:
  struct Registration {
    const void* target;
    Action action;
    std::uint32_t events;
  };
  std::vector<Registration> registrations_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
};

}  // namespace platform
