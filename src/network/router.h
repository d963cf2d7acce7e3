#pragma once

#include "src/network/network_router.h"
#include "src/network/web_api_type.h"

namespace app {

// The only road by which catalogue calls leave the app. Each function returns at once and calls
// its completion exactly once, on the main loop; the pending call needs nothing of the router,
// so a caller may let it go at once. No status is judged here: success is the reply handler's
// verdict. A failure whose response has status 403 clears the session before the completion.
class Router final : public NetworkRouter<WebApiType> {
 public:
  using Completion = NetworkRouterCompletion;

  // The case's method and JSON body; the reply must read as JSON. A failure passes its body on
  // only for status 403 or when no response came.
  void requestJSON(WebApiType route, Completion completion) override;
  // As requestJSON; a failure always passes its body on.
  void requestJSONPassingErrorData(WebApiType route, Completion completion) override;
  // As requestJSON; a failure never passes a body on.
  void requestJSONWithoutErrorData(WebApiType route, Completion completion);
  // Always GET, no body, any reply with any status is a success; the case's query is kept.
  void requestData(WebApiType route, Completion completion) override;
};

}  // namespace app
