#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/foundation/data.h"
#include "platform/foundation/date.h"
#include "platform/net/http_headers.h"

namespace platform {

class MultipartFormData;

// One HTTP request: any method, ordered headers, an optional body, how long the transfer may
// stay silent before it fails with a timeout, and how large its reply may grow.
struct URLRequest {
  static constexpr TimeInterval defaultTimeoutInterval = 60;
  // Many times the largest real reply (a photograph), and far below what would exhaust memory.
  static constexpr std::size_t defaultMaximumReplySize = std::size_t{64} << 20;

  std::string url;
  std::string method = "GET";
  HTTPHeaders headers;
  std::optional<Data> body;
  TimeInterval timeoutInterval = defaultTimeoutInterval;
  // Bytes of the reply body as delivered, after any content decoding: a reply that grows past it
  // fails with dataLengthExceedsMaximum, however small it was on the wire.
  std::size_t maximumReplySize = defaultMaximumReplySize;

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
