#pragma once

#include <optional>

#include "platform/foundation/data.h"
#include "platform/net/http_url_response.h"
#include "platform/net/url_error.h"

namespace platform {

// What a transfer ends with: a response and its body (possibly empty), whatever the status, or
// an error and neither of them.
struct HTTPReply {
  std::optional<HTTPURLResponse> response;
  std::optional<Data> data;
  std::optional<URLError> error;
};

}  // namespace platform
