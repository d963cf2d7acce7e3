#pragma once

#include <memory>
#include <mutex>

#include "platform/foundation/date.h"

namespace platform {

// Where `Date::now()` and the main run loop read the time. The system clock is the default;
// tests install a `TestClock` so that delays, timers and animations move only when they say so.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date now() const = 0;
  // True when time moves only by `TestClock::advance`.
  virtual bool isManual() const { return false; }

  static Clock& current();
  // Installs `clock` for the whole process; nullptr restores the system clock.
  static void install(std::shared_ptr<Clock> clock);
};

class SystemClock final : public Clock {
 public:
  Date now() const override;
};

class TestClock final : public Clock {
 public:
  explicit TestClock(Date start) : now_(start) {}
  Date now() const override;
  bool isManual() const override { return true; }
  void set(Date date);
  void advance(TimeInterval seconds);

 private:
  mutable std::mutex mutex_;
  Date now_;
};

}  // namespace platform
