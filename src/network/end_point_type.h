#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/net/http_headers.h"
#include "src/network/http_task.h"

namespace app {

enum class HTTPMethod { get, post };

inline std::string_view toString(HTTPMethod method) { return method == HTTPMethod::get ? "GET" : "POST"; }

// The five facts from which the router builds a request.
class EndPointType {
 public:
  virtual ~EndPointType() = default;

  // Text that the request builder parses on every call.
  virtual std::string baseURL() const = 0;
  // Relative to the base URL, without a leading "/".
  virtual std::string path() const = 0;
  virtual HTTPMethod httpMethod() const = 0;
  virtual HTTPTask task() const = 0;
  // None at all when absent, not even a content type.
  virtual std::optional<platform::HTTPHeaders> headers() const = 0;
};

}  // namespace app
