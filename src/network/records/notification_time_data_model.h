#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/coding/codable.h"

namespace app {

// The stored notification window. Load reads the window, Save reads the outcome.
struct NotificationTimeModel {
  std::optional<std::int64_t> id;
  std::optional<bool> isSuccess;
  std::optional<std::string> responseMessage;
  // "HH:mm".
  std::optional<std::string> startTime;
  std::optional<std::string> endTime;
  std::optional<std::string> timezone;
  std::optional<std::string> startDate;
  std::optional<std::string> endDate;
  // "ALL_DAY" or "CUSTOM".
  std::optional<std::string> type;
};
VELM_CODABLE(NotificationTimeModel, (id, "id"), (isSuccess, "isSuccess"), (responseMessage, "responseMessage"),
             (startTime, "startTime"), (endTime, "endTime"), (timezone, "timezone"), (startDate, "startDate"),
             (endDate, "endDate"), (type, "type"));

// The reply of GetNotificationScheduled and AddNotificationSchedule.
struct NotificationTimeDataModel {
  NotificationTimeModel data;
};
VELM_CODABLE(NotificationTimeDataModel, (data, "data"));

}  // namespace app
