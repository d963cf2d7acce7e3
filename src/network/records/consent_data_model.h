#pragma once

#include <string>

#include "platform/foundation/coding/codable.h"

namespace app {

// The success flag and message that the consent save and the photograph saves answer with.
struct ConsentModel {
  bool isSuccess = false;
  std::string responseMessage;
};
VELM_CODABLE(ConsentModel, (isSuccess, "isSuccess"), (responseMessage, "responseMessage"));

struct ConsentDataModel {
  ConsentModel data;
};
VELM_CODABLE(ConsentDataModel, (data, "data"));

}  // namespace app
