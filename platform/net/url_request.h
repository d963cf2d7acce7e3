#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/foundation/date.h"
#include "platform/net/http_headers.h"

namespace platform {

class MultipartFormData;

// One HTTP request: any method, ordered headers, an optional body, and how long the transfer may
// stay silent before it fails with a timeout.
struct URLRequest {
  static constexpr TimeInterval defaultTimeoutInterval = 60;

  std::string url;
  std::string method = "GET";
  HTTPHeaders headers;
  std::optional<Data> body;
  TimeInterval timeoutInterval = defaultTimeoutInterval;

  URLRequest() = default;
  explicit URLRequest(std::string url, std::string method = "GET")
      : url(std::move(url)), method(std::move(method)) {}

  // The JSON text as body; "Content-Type: application/json" unless the caller set a type.
  void setJSONBody(const nlohmann::json& value);
  void setJSONBody(const nlohmann::ordered_json& value);
  // The encoded form as body, and the Content-Type that names its boundary.
  void setMultipartBody(const MultipartFormData& form);
};

}  // namespace platform
