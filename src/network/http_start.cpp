/*
 * Wraps a finished URL request in a function that sends it through the shared HTTP client each
 * time it is called, then hands body, response and any transport failure to the completion.
 */
#include "src/network/http_start.h"

#include <memory>

#include "platform/net/http_client.h"
#include "src/base/app_config.h"

namespace app {

RequestStart httpStart(platform::URLRequest request, std::function<void(const platform::HTTPReply&)> heard) {
  // Replaces whatever timeout the caller had set on the request.
  request.timeoutInterval = static_cast<platform::TimeInterval>(AppConfig::shared().requestTimeoutSeconds);
  auto shared = std::make_shared<platform::URLRequest>(std::move(request));
  return [shared, heard = std::move(heard)](NetworkRouterCompletion completion) {
    platform::HTTPClient::shared().send(*shared, [heard, completion = std::move(completion)](platform::HTTPReply reply) {
      // Runs before the reply's parts are moved out below; later it would see an emptied reply.
      if (heard) heard(reply);
      if (reply.error) return completion(std::move(reply.data), std::move(reply.response), RequestError::transport(*reply.error));
      completion(std::move(reply.data), std::move(reply.response), std::nullopt);
    });
  };
}

}  // namespace app
