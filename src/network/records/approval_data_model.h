#pragma once

#include <optional>
#include <string>

#include "platform/foundation/coding/codable.h"

namespace app {

struct ApprovalDataClass {
  std::optional<bool> isSuccess;
  std::optional<std::string> status;  // "ENROLLED", "NOT_ELIGIBLE", "DISQUALIFIED"; anything else is waiting
};
VELM_CODABLE(ApprovalDataClass, (isSuccess, "isSuccess"), (status, "status"));

// The reply of GetApproval: the participant's status in the study.
struct ApprovalDataModel {
  ApprovalDataClass data;
};
VELM_CODABLE(ApprovalDataModel, (data, "data"));

}  // namespace app
