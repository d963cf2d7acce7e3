/*
 * Carries the outcome of saving a task; test `data` first, then `isSuccess` for a value, and only
 * then read whether it is true.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/coding/codable.h"

namespace app {

struct SaveUserTaskData {
  std::optional<bool> isSuccess;
  std::optional<std::string> responseMessage;
};
VELM_CODABLE(SaveUserTaskData, (isSuccess, "isSuccess"), (responseMessage, "responseMessage"));

// The reply of SaveUserTask.
struct SaveUserTaskModel {
  std::optional<SaveUserTaskData> data;
};
VELM_CODABLE(SaveUserTaskModel, (data, "data"));

}  // namespace app
