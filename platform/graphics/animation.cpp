#include "platform/graphics/animation.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/foundation/clock.h"

namespace platform {

namespace {

std::mutex& lastEndLock() {
  static std::mutex lock;
  return lock;
}

Date& latestEnd() {
  static Date end(0);
  return end;
}

// The clock the latest end was read from: an end read from a clock since replaced (a test's, run
// ahead of the machine's time) says nothing of when anything ends now.
const Clock*& endsClock() {
  static const Clock* clock = nullptr;
  return clock;
}

std::vector<std::weak_ptr<Timer>>& runningTimers() {
  static std::vector<std::weak_ptr<Timer>> timers;
  return timers;
}

}  // namespace

void AnimationsUnderWay::note(TimeInterval endsAfter) {
  if (!std::isfinite(endsAfter) || endsAfter <= 0) return;
  const Date end = Clock::current().now().addingTimeInterval(endsAfter);
  std::lock_guard guard(lastEndLock());
  if (endsClock() != &Clock::current()) {
    endsClock() = &Clock::current();
    latestEnd() = Date(0);
  }
  if (end > latestEnd()) latestEnd() = end;
}

void AnimationsUnderWay::note(const std::shared_ptr<Timer>& timer) {
  if (!timer) return;
  std::lock_guard guard(lastEndLock());
  runningTimers().push_back(timer);
}

std::optional<Date> AnimationsUnderWay::lastEnd() {
  const Date now = Clock::current().now();
  std::lock_guard guard(lastEndLock());
  Date end = endsClock() == &Clock::current() ? latestEnd() : Date(0);
  auto& timers = runningTimers();
  std::erase_if(timers, [](const std::weak_ptr<Timer>& noted) {
    const auto timer = noted.lock();
    return !timer || !timer->isValid();
  });
  // A running timer's next tick is as far as the host can look ahead.
  for (const auto& noted : timers) {
    if (const auto timer = noted.lock()) end = std::max(end, now.addingTimeInterval(timer->timeInterval()));
  }
  if (end <= now) return std::nullopt;
  return end;
}

}  // namespace platform
