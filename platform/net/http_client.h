#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/http_reply.h"
#include "platform/net/url_request.h"

namespace platform {

// The app's one HTTP session. Transfers run on a worker thread that keeps connections open for
// reuse; each completion runs on the main run loop. No status code is an error by itself: an
// error means there was no usable reply. TLS peers are always verified.
class HTTPClient {
 public:
  using Completion = std::function<void(HTTPReply)>;

  static HTTPClient& shared();
  ~HTTPClient();

  // Safe from any thread. When the network is not reachable the request is not sent and the
  // completion gets the offline error.
  void send(URLRequest request, Completion completion);
  // Requests sent and not yet answered, each as its method and address without the query: a
  // request counts until its completion has run on the main run loop.
  static std::vector<std::string> requestsInFlight();

  // Answers every request to `host` in this process, as a URL protocol does on the phone: how a
  // stand-in serves what it keeps (the cloud file store's objects) at stable addresses without a
  // network. The responder runs on the main run loop; registering a host again replaces it.
  using LocalResponder = std::function<HTTPReply(const URLRequest& request)>;
  static void registerLocalHost(const std::string& host, LocalResponder responder);

 private:
  HTTPClient();
  class Engine;
  std::unique_ptr<Engine> engine_;
};

}  // namespace platform
