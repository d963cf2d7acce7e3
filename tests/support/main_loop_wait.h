#pragma once

#include <functional>

#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"

namespace testing_support {

// Real seconds a test waits for a reply before it gives up; generous, since a slow machine must
// not fail a test that would pass.
constexpr platform::TimeInterval replyTimeout = 10;

// Runs the main run loop until `done` answers true; answers false when the wait gave up.
inline bool waitOnMainLoop(const std::function<bool()>& done, platform::TimeInterval timeout = replyTimeout) {
  return platform::RunLoop::main().runUntil(done, timeout);
}

// Runs the main run loop until every request the app sent has been answered and its completion
// has run, then until nothing is left to do: the replies are handled, however busy the machine.
inline bool awaitRepliesHandled(platform::TimeInterval timeout = replyTimeout) {
  const bool answered = waitOnMainLoop([] { return platform::HTTPClient::requestsInFlight().empty(); }, timeout);
  platform::RunLoop::main().runUntilIdle();
  return answered;
}

}  // namespace testing_support
