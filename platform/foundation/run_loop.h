#pragma once

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/foundation/date.h"

namespace platform {

// The main run loop and its queue. Work posted from any thread runs on the main thread, first in
// first out, on a later turn of the loop. Delayed work and timers follow `Clock::current()`:
// under a test clock they fire only when a test moves time with `runFor`.
class RunLoop {
 public:
  using Work = std::function<void()>;

  static RunLoop& main();

  void post(Work work);
  void postAfter(TimeInterval delay, Work work);
  void postAt(Date deadline, Work work);

  // Runs posted work and delayed work that is due until none is left; never waits.
  void runUntilIdle();
  // Runs the loop until `done` answers true or `timeout` seconds of real time have passed,
  // waiting for work posted from other threads and asking `done` again every few milliseconds.
  // Answers whether `done` became true.
  bool runUntil(const std::function<bool()>& done, TimeInterval timeout);
  // Lets `seconds` pass: on a test clock by moving it from deadline to deadline, firing what
  // falls due in order; on the system clock by running the loop that long.
  void runFor(TimeInterval seconds);
  // Runs until `stop()`, as the program does.
  void run();
  void stop();

  // Whether the caller runs on the thread that started the program, the one the loop runs on.
  static bool isMainThread();
  // Drops all pending work; tests start from an empty loop.
  void reset();

 private:
  RunLoop() = default;
  bool runOneReady();
  void spinBriefly();
  void moveDueWorkToReady();
  std::optional<Date> nextDeadline() const;

  struct DelayedKey {
    Date deadline;
    std::uint64_t sequence;
    auto operator<=>(const DelayedKey&) const = default;
  };

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Work> ready_;
  std::map<DelayedKey, Work> delayed_;
  std::uint64_t nextSequence_ = 0;
  std::atomic<std::uint64_t> postedCount_ = 0;
  bool stopRequested_ = false;
};

}  // namespace platform

// Views, layers and the screen driver belong to the main thread; debug builds stop at the first
// touch from another one instead of racing silently.
#define VELM_ASSERT_MAIN_THREAD() assert(::platform::RunLoop::isMainThread())
