#pragma once

#include <string>

#include "platform/foundation/coding/codable.h"

namespace app {

struct ForgotPassDataModel {
  bool isSuccess = false;
  std::string responseMessage;
};
VELM_CODABLE(ForgotPassDataModel, (isSuccess, "isSuccess"), (responseMessage, "responseMessage"));

// The plain acknowledgement of the password reset and of many save calls.
struct ForgotPassModel {
  ForgotPassDataModel data;
};
VELM_CODABLE(ForgotPassModel, (data, "data"));

}  // namespace app
