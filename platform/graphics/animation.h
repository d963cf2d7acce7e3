#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/foundation/timer.h"
#include "platform/graphics/affine_transform.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace platform {

class CAAnimation;
class CALayer;

class CAAnimationDelegate {
 public:
  virtual ~CAAnimationDelegate() = default;
  virtual void animationDidStart(CAAnimation& /*animation*/) {}
  // `finished` is false when the animation was removed before its time was up.
  virtual void animationDidStop(CAAnimation& /*animation*/, bool /*finished*/) {}
};

using CAAnimationValue = std::variant<double, CGPoint, CGSize, CGRect, UIColor, CGAffineTransform>;

// Layer animations change nothing on the layer: the owner sets the end value itself, as on the
// phone; the animation is recorded and finishes after its duration on the main loop's clock.
class CAAnimation {
 public:
  virtual ~CAAnimation() = default;

  TimeInterval duration = 0.25;
  TimeInterval beginTime = 0;
  float repeatCount = 0;
  bool autoreverses = false;
  bool isRemovedOnCompletion = true;
  // The platform holds its animation delegate strongly.
  std::shared_ptr<CAAnimationDelegate> delegate;
};

class CABasicAnimation : public CAAnimation {
 public:
  CABasicAnimation() = default;
  explicit CABasicAnimation(std::string keyPath) : keyPath(std::move(keyPath)) {}

  std::string keyPath;
  std::optional<CAAnimationValue> fromValue;
  std::optional<CAAnimationValue> toValue;
};

// The animations under way in the process, for a host that waits until the screen has settled
// before it draws it. Layer and view animations note themselves as they start; a view that
// animates by itself on a timer (a label that counts up) notes the timer. An animation that
// repeats forever never settles and is not noted. One noted with the layer it changes is over
// once that layer is gone, and a host may count only those on layers it shows: a ring counting
// up on a screen that has been left changes nothing anyone sees.
class AnimationsUnderWay {
 public:
  static void note(TimeInterval endsAfter, const std::shared_ptr<const CALayer>& on = nullptr);
  // Under way until the timer is invalidated or gone: its ticks run late on a busy loop, as on a
  // phone, so the time it was meant to take says nothing of when it ends.
  static void note(const std::shared_ptr<Timer>& timer, const std::shared_ptr<const CALayer>& on = nullptr);
  // When the last of them ends, on the clock; none when none is under way. With `counts`, an
  // animation noted with a layer is under way only where `counts` takes that layer.
  static std::optional<Date> lastEnd(const std::function<bool(const CALayer&)>& counts = {});
};

}  // namespace platform
