#pragma once

#include <functional>

#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"

namespace testing_support {

// Real seconds a test waits for what it expects before it gives up, as long as the server tests wait:
// a busy or slow machine must never fail a test that would pass. A passing test waits only as long
// as the work takes.
constexpr platform::TimeInterval patience = 600;
// Real seconds a test watches for something that must NOT happen (no alert, no request): a
// negative check passes only by waiting out its bound, so the bound is short and said at the call.
constexpr platform::TimeInterval quietMoment = 0.5;

// Runs the main run loop until `done` answers true; answers false when the wait gave up.
inline bool waitOnMainLoop(const std::function<bool()>& done, platform::TimeInterval timeout = patience) {
  return platform::RunLoop::main().runUntil(done, timeout);
}

// Runs the main run loop until every request the app sent has been answered and its completion
// has run, then until nothing is left to do: the replies are handled, however busy the machine.
inline bool awaitRepliesHandled(platform::TimeInterval timeout = patience) {
  const bool answered = waitOnMainLoop([] { return platform::HTTPClient::requestsInFlight().empty(); }, timeout);
  platform::RunLoop::main().runUntilIdle();
  return answered;
}

}  // namespace testing_support
