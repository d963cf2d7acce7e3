#include "platform/foundation/run_loop.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include "platform/foundation/clock.h"
#include "platform/foundation/work_lineage.h"

namespace platform {

RunLoop& RunLoop::main() {
  static RunLoop loop;
  return loop;
}

bool RunLoop::isMainThread() {
  // The thread that started the process has the process's id as its own, whichever thread
  // reaches the loop first. Every view access asks, so each thread asks the system once.
  thread_local const bool main = gettid() == getpid();
  return main;
}

void RunLoop::post(Work work) {
  work = WorkLineage::carry(std::move(work), std::nullopt);
  {
    std::lock_guard lock(mutex_);
    ready_.push_back(std::move(work));
  }
  postedCount_.fetch_add(1, std::memory_order_release);
  wake_.notify_all();
}

void RunLoop::postAfter(TimeInterval delay, Work work) {
  postAt(Date::now().addingTimeInterval(delay), std::move(work));
}

void RunLoop::postAt(Date deadline, Work work) {
  work = WorkLineage::carry(std::move(work), deadline);
  {
    std::lock_guard lock(mutex_);
    delayed_.emplace(DelayedKey{deadline, nextSequence_++}, std::move(work));
  }
  wake_.notify_all();
}

void RunLoop::moveDueWorkToReady() {
  const Date now = Date::now();
  std::lock_guard lock(mutex_);
  while (!delayed_.empty() && delayed_.begin()->first.deadline <= now) {
    ready_.push_back(std::move(delayed_.begin()->second));
    delayed_.erase(delayed_.begin());
  }
}

std::optional<Date> RunLoop::nextDeadline() const {
  std::lock_guard lock(mutex_);
  if (delayed_.empty()) return std::nullopt;
  return delayed_.begin()->first.deadline;
}

bool RunLoop::runOneReady() {
  Work work;
  {
    std::lock_guard lock(mutex_);
    if (ready_.empty()) return false;
    work = std::move(ready_.front());
    ready_.pop_front();
  }
  work();
  return true;
}

void RunLoop::runUntilIdle() {
  do {
    moveDueWorkToReady();
  } while (runOneReady());
}

bool RunLoop::runUntil(const std::function<bool()>& done, TimeInterval timeout) {
  // A century stands in for "forever" so that the deadline arithmetic cannot overflow.
  const TimeInterval boundedTimeout = std::min(timeout, 100.0 * 365 * 24 * 3600);
  const auto giveUp = std::chrono::steady_clock::now() +
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(boundedTimeout));
  const bool manualClock = Clock::current().isManual();
  while (true) {
    runUntilIdle();
    if (done()) return true;
    // What `done` reads may change on another thread with nothing posted here (a flag a worker
    // sets): it is asked again at least this often, so a wait lasts as long as the work.
    auto wakeAt = std::min(giveUp, std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
    if (const auto deadline = nextDeadline(); deadline && !manualClock) {
      const auto untilDeadline = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(deadline->timeIntervalSinceNow()));
      wakeAt = std::min(wakeAt, std::chrono::steady_clock::now() + untilDeadline);
    }
    spinBriefly();
    std::unique_lock lock(mutex_);
    if (ready_.empty()) wake_.wait_until(lock, wakeAt);
    if (std::chrono::steady_clock::now() >= giveUp && ready_.empty()) {
      lock.unlock();
      runUntilIdle();
      return done();
    }
  }
}

void RunLoop::spinBriefly() {
  // A reply from a worker thread often lands within microseconds; waiting on the condition
  // variable would add a sleep and a wake-up to every round trip.
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
  const auto postedBefore = postedCount_.load(std::memory_order_acquire);
  while (postedCount_.load(std::memory_order_acquire) == postedBefore &&
         std::chrono::steady_clock::now() < until) {
  }
}

void RunLoop::runFor(TimeInterval seconds) {
  auto* testClock = dynamic_cast<TestClock*>(&Clock::current());
  if (!testClock) {
    runUntil([] { return false; }, seconds);
    return;
  }
  const Date end = testClock->now().addingTimeInterval(seconds);
  while (true) {
    runUntilIdle();
    const auto deadline = nextDeadline();
    if (!deadline || *deadline > end) break;
    if (*deadline > testClock->now()) testClock->set(*deadline);
  }
  testClock->set(end);
  runUntilIdle();
}

void RunLoop::run() {
  {
    std::lock_guard lock(mutex_);
    stopRequested_ = false;
  }
  runUntil(
      [this] {
        std::lock_guard lock(mutex_);
        return stopRequested_;
      },
      std::numeric_limits<double>::infinity());
}

void RunLoop::stop() {
  {
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
  }
  wake_.notify_all();
}

void RunLoop::reset() {
  std::lock_guard lock(mutex_);
  WorkLineage::forgetPending();
  ready_.clear();
  delayed_.clear();
  stopRequested_ = false;
}

}  // namespace platform
