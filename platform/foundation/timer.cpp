#include "platform/foundation/timer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/work_lineage.h"

namespace platform {

std::shared_ptr<Timer> Timer::scheduledTimer(TimeInterval interval, bool repeats, Block block) {
  std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(block)));
  timer->scheduleAt(Date::now().addingTimeInterval(std::max(interval, 0.0)));
  return timer;
}

void Timer::scheduleAt(Date deadline) {
  // A repeating timer never ends, so no command waits for it.
  std::optional<WorkLineage::Detached> detached;
  if (repeats_) detached.emplace();
  RunLoop::main().postAt(deadline, [self = shared_from_this(), deadline] {
    if (!self->valid_) return;
    // A repeating timer with no positive interval would spin the loop; it fires once.
    const bool again = self->repeats_ && self->interval_ > 0;
    if (!again) self->valid_ = false;
    self->block_(*self);
    if (again && self->valid_) self->scheduleAt(self->nextDeadlineAfter(deadline));
  });
}

Date Timer::nextDeadlineAfter(Date deadline) const {
  // Firings the loop could not make in time (the app was away, the clock skipped) are not made
  // up one after another: the timer fires once for them and keeps to its cadence from there.
  const TimeInterval late = Date::now().timeIntervalSince(deadline);
  const double missed = late < interval_ ? 0 : std::floor(late / interval_);
  return deadline.addingTimeInterval(interval_ * (missed + 1));
}

void Timer::fire() {
  if (!valid_) return;
  if (!repeats_) valid_ = false;
  block_(*this);
}

}  // namespace platform
