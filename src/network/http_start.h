#pragma once

#include <functional>

#include "platform/net/http_reply.h"
#include "platform/net/url_request.h"
#include "src/network/network_router.h"

namespace app {

// Starts a request outside the catalogue (an upload, an outside service) through the HTTP client,
// for `requestForScreen`: the body and response come back as they came, a transport failure as a
// failure in the platform's wording. `heard`, when given, sees the whole reply first (for logs).
RequestStart httpStart(platform::URLRequest request, std::function<void(const platform::HTTPReply&)> heard = nullptr);

}  // namespace app
