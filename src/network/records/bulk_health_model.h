/*
 * Carries the outcome of a health-data upload as an optional flag and message, so a missing
 * outcome stays distinct from a reported failure.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/coding/codable.h"

namespace app {

struct BulkHealthData {
  std::optional<bool> isSuccess;
  std::optional<std::string> responseMessage;
};
VELM_CODABLE(BulkHealthData, (isSuccess, "isSuccess"), (responseMessage, "responseMessage"));

// The reply of the health-data upload.
struct BulkHealthModel {
  std::optional<BulkHealthData> data;
};
VELM_CODABLE(BulkHealthModel, (data, "data"));

}  // namespace app
