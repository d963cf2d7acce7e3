#pragma once

#include <atomic>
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
  // Moves the clock on by `seconds` at once, as if they had passed: whatever reads the clock and
  // whatever falls due on the main loop sees the time gone by, and nothing waits for it.
  virtual void advance(TimeInterval seconds) = 0;
  // True when time moves only by `advance` (a `TestClock`).
  virtual bool isManual() const { return false; }

  static Clock& current();
  // Installs `clock` for the whole process; nullptr restores the system clock.
  static void install(std::shared_ptr<Clock> clock);
};

// The machine's time, plus whatever was skipped with `advance` (a script's `background 600`
// is ten minutes to the app, not to the person running it).
class SystemClock final : public Clock {
 public:
  Date now() const override;
  void advance(TimeInterval seconds) override;

 private:
  std::atomic<TimeInterval> skipped_ = 0;
};

class TestClock final : public Clock {
 public:
  explicit TestClock(Date start) : now_(start) {}
  Date now() const override;
  bool isManual() const override { return true; }
  void set(Date date);
  void advance(TimeInterval seconds) override;

 private:
  mutable std::mutex mutex_;
  Date now_;
};

}  // namespace platform
