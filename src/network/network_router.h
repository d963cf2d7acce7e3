#pragma once

#include <concepts>
#include <functional>
#include <optional>

#include "platform/foundation/data.h"
#include "platform/net/http_url_response.h"
#include "src/network/end_point_type.h"
#include "src/network/request_error.h"

namespace app {

// What a request function hands back, on the main loop: the reply body or nothing, the HTTP
// response or nothing, the failure or nothing.
using NetworkRouterCompletion = std::function<void(std::optional<platform::Data>,
                                                   std::optional<platform::HTTPURLResponse>,
                                                   std::optional<RequestError>)>;

// Starts one transfer, which calls back exactly once on the main loop.
using RequestStart = std::function<void(NetworkRouterCompletion)>;

// A request sender over a catalogue of end points.
template <typename EndPoint>
  requires std::derived_from<EndPoint, EndPointType>
class NetworkRouter {
 public:
  virtual ~NetworkRouter() = default;

  virtual void requestJSON(EndPoint route, NetworkRouterCompletion completion) = 0;
  virtual void requestJSONPassingErrorData(EndPoint route, NetworkRouterCompletion completion) = 0;
  virtual void requestData(EndPoint route, NetworkRouterCompletion completion) = 0;
};

}  // namespace app
