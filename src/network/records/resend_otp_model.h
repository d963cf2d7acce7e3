#pragma once

#include <optional>
#include <string>

#include "platform/foundation/coding/codable.h"

namespace app {

struct DataClassOTP {
  std::optional<bool> isSuccess;
  std::optional<std::string> responseMessage;
};
VELM_CODABLE(DataClassOTP, (isSuccess, "isSuccess"), (responseMessage, "responseMessage"));

// The reply of ResendOTP; a null "data" decodes as an empty `data`.
struct ResendOTPModel {
  std::optional<DataClassOTP> data;
};
VELM_CODABLE(ResendOTPModel, (data, "data"));

}  // namespace app
