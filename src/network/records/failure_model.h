#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/coding/codable.h"

namespace app {

// The back end's report of a failed call.
struct WebError {
  std::int64_t code = 0;
  std::string message;
};
VELM_CODABLE(WebError, (code, "code"), (message, "message"));

// The error envelope, decoded from the whole reply.
struct FailureModel {
  WebError error;
};
VELM_CODABLE(FailureModel, (error, "error"));

}  // namespace app
