/*
 * Turns the HTTP client's asynchronous send into a blocking read. The reply callback fills a
 * shared outcome under its mutex, while the caller either runs the main loop or sleeps on the
 * condition variable until done is set or the wait expires.
 */
#include "platform/net/url_contents.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/foundation/run_loop.h"
#include "platform/net/http_client.h"

namespace platform {

namespace {

bool isWebAddress(const std::string& url) {
  return url.starts_with("https://") || url.starts_with("http://");
}

}  // namespace

std::optional<Data> contentsOfURL(const std::string& url, TimeInterval timeout) {
  if (!isWebAddress(url)) return std::nullopt;
  struct Outcome {
    std::mutex mutex;
    std::condition_variable arrived;
    bool done = false;
    std::optional<Data> body;
  };
  // Shared with the callback, because a reply may still come after the wait has expired and this
  // function has returned.
  auto outcome = std::make_shared<Outcome>();
  URLRequest request(url);
  request.timeoutInterval = timeout;
  HTTPClient::shared().send(request, [outcome](HTTPReply reply) {
    std::lock_guard lock(outcome->mutex);
    const bool ok = !reply.error && reply.response && reply.response->statusCode >= 200 &&
                    reply.response->statusCode < 300;
    // A 2xx reply without data gives an empty body, which callers can tell from a failure.
    if (ok) outcome->body = reply.data.value_or(Data{});
    outcome->done = true;
    outcome->arrived.notify_all();
  });
  // The transfer's own timeout ends it; the wait allows a little more so that outcome arrives.
  const TimeInterval wait = timeout + 5;
  if (RunLoop::main().isMainThread()) {
    RunLoop::main().runUntil([&outcome] {
      std::lock_guard lock(outcome->mutex);
      return outcome->done;
    }, wait);
  } else {
    std::unique_lock lock(outcome->mutex);
    outcome->arrived.wait_for(lock, std::chrono::duration<double>(wait), [&outcome] { return outcome->done; });
  }
  // If the wait expired, body is still unset and the result is none.
  std::lock_guard lock(outcome->mutex);
  return outcome->body;
}

}  // namespace platform
