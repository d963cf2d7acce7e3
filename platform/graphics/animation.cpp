#include "platform/graphics/animation.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/foundation/clock.h"

namespace platform {

namespace {

std::mutex& notedLock() {
  static std::mutex lock;
  return lock;
}

// One animation under way: until `end`, or while `timer` runs; on `layer`, where one was named.
struct NotedAnimation {
  std::optional<Date> end;
  std::weak_ptr<Timer> timer;
  std::weak_ptr<const CALayer> layer;
  bool onALayer = false;
};

std::vector<NotedAnimation>& noted() {
  static std::vector<NotedAnimation> animations;
  return animations;
}

// The clock the ends were read from: an end read from a clock since replaced (a test's, run ahead
// of the machine's time) says nothing of when anything ends now.
const Clock*& endsClock() {
  static const Clock* clock = nullptr;
  return clock;
}

// Drops what is over: ended, its timer stopped or gone, its layer gone. Called with the lock held.
void forgetWhatIsOver(Date now) {
  auto& animations = noted();
  if (endsClock() != &Clock::current()) {
    endsClock() = &Clock::current();
    std::erase_if(animations, [](const NotedAnimation& animation) { return animation.end.has_value(); });
  }
  std::erase_if(animations, [now](const NotedAnimation& animation) {
    if (animation.onALayer && animation.layer.expired()) return true;
    if (animation.end) return *animation.end <= now;
    const auto timer = animation.timer.lock();
    return !timer || !timer->isValid();
  });
}

}  // namespace

void AnimationsUnderWay::note(TimeInterval endsAfter, const std::shared_ptr<const CALayer>& on) {
  if (!std::isfinite(endsAfter) || endsAfter <= 0) return;
  const Date now = Clock::current().now();
  std::lock_guard guard(notedLock());
  forgetWhatIsOver(now);
  noted().push_back({now.addingTimeInterval(endsAfter), {}, on, on != nullptr});
}

void AnimationsUnderWay::note(const std::shared_ptr<Timer>& timer, const std::shared_ptr<const CALayer>& on) {
  if (!timer) return;
  std::lock_guard guard(notedLock());
  forgetWhatIsOver(Clock::current().now());
  noted().push_back({std::nullopt, timer, on, on != nullptr});
}

std::optional<Date> AnimationsUnderWay::lastEnd(const std::function<bool(const CALayer&)>& counts) {
  const Date now = Clock::current().now();
  std::lock_guard guard(notedLock());
  forgetWhatIsOver(now);
  std::optional<Date> last;
  for (const auto& animation : noted()) {
    if (animation.onALayer && counts) {
      const auto layer = animation.layer.lock();
      if (!layer || !counts(*layer)) continue;
    }
    // A running timer's next tick is as far as the host can look ahead.
    Date end = animation.end ? *animation.end : now;
    if (const auto timer = animation.timer.lock()) end = now.addingTimeInterval(timer->timeInterval());
    if (!last || end > *last) last = end;
  }
  if (!last || *last <= now) return std::nullopt;
  return last;
}

}  // namespace platform
