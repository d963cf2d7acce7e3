#pragma once

#include <string>

#include "platform/foundation/coding/codable.h"

namespace app {

struct SentOTPDataModel {
  bool isSuccess = false;
  std::string responseMessage;
};
VELM_CODABLE(SentOTPDataModel, (isSuccess, "isSuccess"), (responseMessage, "responseMessage"));

// The reply of SentOTP: whether the code went out by the chosen channel.
struct SentOTPModel {
  SentOTPDataModel data;
};
VELM_CODABLE(SentOTPModel, (data, "data"));

}  // namespace app
