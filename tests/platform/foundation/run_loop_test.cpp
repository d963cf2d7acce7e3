/*
 * Checks the main run loop and the timers that fire on it: the order of posted blocks, deadlines
 * on a test clock, work and flags from other threads, timeouts and stopping. A test queues blocks
 * that record what happened, drives the loop itself with runUntilIdle, runFor, runUntil or run,
 * then compares the record. Tests that use the test clock install it before they schedule
 * anything; the threaded ones wait in real time.
 */
#include "platform/foundation/run_loop.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/foundation/timer.h"
#include "tests/support/app_test.h"
#include "tests/support/main_loop_wait.h"

namespace {

using platform::RunLoop;
using platform::Timer;

class RunLoopTest : public testing_support::AppTest {
 protected:
  RunLoop& loop = RunLoop::main();
  std::vector<std::string> order;
};

TEST_F(RunLoopTest, PostsRunFirstInFirstOutOnALaterTurn) {
  loop.post([&] {
    order.push_back("a");
    // Posted while "a" runs, "c" goes behind "b", which is already queued. runUntilIdle must also
    // go on until such nested posts have run.
    loop.post([&] { order.push_back("c"); });
  });
  loop.post([&] { order.push_back("b"); });
  EXPECT_TRUE(order.empty());
  loop.runUntilIdle();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RunLoopTest, DelaysAndTimersFollowTheTestClockInDeadlineOrder) {
  useTestClock();
  loop.postAfter(2.5, [&] { order.push_back("delay 2.5"); });
  loop.postAfter(0.5, [&] { order.push_back("delay 0.5"); });
  auto timer = Timer::scheduledTimer(1.0, true, [&](Timer&) { order.push_back("tick"); });
  loop.runUntilIdle();
  EXPECT_TRUE(order.empty()) << "nothing is due before time moves";

  // Deadlines within these three seconds are 0.5, 1.0, 2.0, 2.5 and 3.0, so a tick due exactly at
  // the end still fires.
  loop.runFor(3.0);
  EXPECT_EQ(order, (std::vector<std::string>{"delay 0.5", "tick", "tick", "delay 2.5", "tick"}));

  timer->invalidate();
  loop.runFor(5.0);
  EXPECT_EQ(order.size(), 5u);
}

TEST_F(RunLoopTest, ZeroDelayRunsOnTheNextTurnEvenOnATestClock) {
  useTestClock();
  bool ran = false;
  loop.postAfter(0, [&] { ran = true; });
  loop.runUntilIdle();
  EXPECT_TRUE(ran);
}

TEST_F(RunLoopTest, OneShotTimerFiresOnceAndEndsInvalid) {
  useTestClock();
  int fired = 0;
  auto timer = Timer::scheduledTimer(1.0, false, [&](Timer&) { ++fired; });
  loop.runFor(3.0);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, RepeatingTimerCanInvalidateItselfFromItsBlock) {
  useTestClock();
  int fired = 0;
  // Nothing here holds the returned timer, yet it must go on firing until its own block ends it at
  // the third firing.
  Timer::scheduledTimer(0.05, true, [&](Timer& timer) {
    if (++fired == 3) timer.invalidate();
  });
  loop.runFor(1.0);
  EXPECT_EQ(fired, 3);
}

TEST_F(RunLoopTest, ARepeatingTimerFiresOnceForFiringsItMissedAndKeepsItsCadence) {
  auto& clock = useTestClock(platform::Date(1000));
  std::vector<double> firedAt;
  auto timer = Timer::scheduledTimer(1.0, true, [&](Timer&) { firedAt.push_back(platform::Date::now().timeIntervalSince1970()); });
  // From 1000 the deadlines are 1001, 1002 and so on. The jump to 1600.5 passes 600 of them, which
  // must collapse into one firing, and the next comes at 1601.0, not at 1601.5.
  clock.advance(600.5);
  loop.runUntilIdle();
  EXPECT_EQ(firedAt, (std::vector<double>{1600.5}));
  loop.runFor(1.0);
  EXPECT_EQ(firedAt, (std::vector<double>{1600.5, 1601.0})) << "on the beat of the first deadline";
  timer->invalidate();
}

TEST_F(RunLoopTest, RunUntilWaitsForWorkPostedFromAnotherThread) {
  bool delivered = false;
  std::thread worker([&] { loop.post([&] { delivered = true; }); });
  // The flag can be a plain bool because the posted block sets it on the thread that also
  // evaluates this condition.
  EXPECT_TRUE(loop.runUntil([&] { return delivered; }, 5.0));
  worker.join();
}

TEST_F(RunLoopTest, RunUntilSeesAFlagAnotherThreadSetsWithoutPosting) {
  std::atomic<bool> set = false;
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    set = true;
  });
  const auto start = std::chrono::steady_clock::now();
  // Nothing is posted here, so the loop has to recheck the condition by itself while it waits.
  EXPECT_TRUE(loop.runUntil([&] { return set.load(); }, 600.0));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(300)) << "noticed, not timed out";
  worker.join();
}

TEST_F(RunLoopTest, RunUntilGivesUpAfterItsTimeout) {
  EXPECT_FALSE(loop.runUntil([] { return false; }, 0.05));
}

// A test's wait lasts as long as the work it waits for: work that a loaded machine takes more than
// ten seconds to finish is still waited for, and a wait for it fails only past the fixture's patience.
TEST_F(RunLoopTest, ATestWaitsForSlowWorkBeyondTenSeconds) {
  bool done = false;
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10500));
    loop.post([&] { done = true; });
  });
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return done; }));
  worker.join();
}

TEST_F(RunLoopTest, StopEndsRun) {
  // Queued before run starts, as run would otherwise block this thread with nothing to end it.
  loop.post([&] { loop.stop(); });
  loop.run();
  SUCCEED();
}

}  // namespace
