/*
 * Holds the one clock the process reads its time from, and routes Date::now() through it, so that
 * installing another clock changes the time for all its callers.
 */
#include "platform/foundation/clock.h"

#include <chrono>

namespace platform {
namespace {

std::shared_ptr<Clock>& installedClock() {
  // Built on first use, so it is ready even for code that runs during static initialisation.
  static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  return clock;
}

std::mutex& installMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

Clock& Clock::current() {
  std::lock_guard lock(installMutex());
  return *installedClock();
}

void Clock::install(std::shared_ptr<Clock> clock) {
  std::lock_guard lock(installMutex());
  installedClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

Date SystemClock::now() const {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return Date(std::chrono::duration<double>(sinceEpoch).count() + skipped_.load());
}

// The atomic addition lets advances from several threads add up: two of 60 seconds give 120.
void SystemClock::advance(TimeInterval seconds) { skipped_.fetch_add(seconds); }

Date TestClock::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

void TestClock::set(Date date) {
  std::lock_guard lock(mutex_);
  now_ = date;
}

void TestClock::advance(TimeInterval seconds) {
  // One lock spans the read and the write, so no concurrent advance is lost.
  std::lock_guard lock(mutex_);
  now_ = now_.addingTimeInterval(seconds);
}

Date Date::now() { return Clock::current().now(); }

TimeInterval Date::timeIntervalSinceNow() const { return timeIntervalSince(Date::now()); }

}  // namespace platform
