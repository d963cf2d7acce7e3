#pragma once

#include <functional>

#include "platform/foundation/date.h"

namespace platform {

// Groups layer changes. Layers here have no implicit animations, so disabling actions is kept
// only for those who ask; the completion runs on the main loop once the animations added inside
// the transaction have finished (at once when there were none).
class CATransaction {
 public:
  static void begin();
  static void commit();
  static bool disableActions();
  static void setDisableActions(bool disable);
  static TimeInterval animationDuration();
  static void setAnimationDuration(TimeInterval duration);
  static void setCompletionBlock(std::function<void()> completion);

  // Called by layers as they record an animation, so the completion waits for it.
  static void noteAnimation(TimeInterval endsAfter);
};

}  // namespace platform
