#include "platform/graphics/animation.h"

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

}  // namespace

void AnimationsUnderWay::note(TimeInterval endsAfter) {
  if (!std::isfinite(endsAfter) || endsAfter <= 0) return;
  const Date end = Clock::current().now().addingTimeInterval(endsAfter);
  std::lock_guard guard(lastEndLock());
  if (end > latestEnd()) latestEnd() = end;
}

std::optional<Date> AnimationsUnderWay::lastEnd() {
  const Date now = Clock::current().now();
  std::lock_guard guard(lastEndLock());
  if (latestEnd() <= now) return std::nullopt;
  return latestEnd();
}

}  // namespace platform
