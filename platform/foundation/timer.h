#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/date.h"

namespace platform {

// A timer on the main run loop. The loop keeps a scheduled timer alive until it is invalidated
// or, for a one-shot timer, until it has fired. A repeating timer keeps its cadence: each firing
// is scheduled from the previous deadline, not from when the block finished, and fires once for
// firings it missed, as a timer does on the phone.
class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Block = std::function<void(Timer&)>;

  static std::shared_ptr<Timer> scheduledTimer(TimeInterval interval, bool repeats, Block block);

  void invalidate() { valid_ = false; }
  bool isValid() const { return valid_; }
  TimeInterval timeInterval() const { return interval_; }
  // Runs the block now, outside the schedule; a one-shot timer is then done.
  void fire();

 private:
  Timer(TimeInterval interval, bool repeats, Block block)
      : interval_(interval), repeats_(repeats), block_(std::move(block)) {}
  void scheduleAt(Date deadline);
  // The first deadline of the cadence after now, counted from `deadline`.
  Date nextDeadlineAfter(Date deadline) const;

  TimeInterval interval_;
  bool repeats_;
  Block block_;
  bool valid_ = true;
};

}  // namespace platform
