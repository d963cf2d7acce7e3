#pragma once

#include <functional>

#include "platform/foundation/run_loop.h"

namespace testing_support {

// Real seconds a test waits for a reply before it gives up; generous, since a slow machine must
// not fail a test that would pass.
constexpr platform::TimeInterval replyTimeout = 10;

// Runs the main run loop until `done` answers true; answers false when the wait gave up.
inline bool waitOnMainLoop(const std::function<bool()>& done, platform::TimeInterval timeout = replyTimeout) {
  return platform::RunLoop::main().runUntil(done, timeout);
}

}  // namespace testing_support
