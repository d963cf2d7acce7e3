#pragma once

#include <string>

#include "platform/net/http_headers.h"

namespace platform {

// The status line and header fields of a reply, after any redirects were followed.
struct HTTPURLResponse {
  std::string url;
  int statusCode = 0;
  HTTPHeaders headers;
};

}  // namespace platform
