/*
 * Carries the list of in-app notifications through two wrappers, so the entries lie at
 * `data.notificationsList`. An entry's task members are optional while its ids and main texts are
 * plain, where 0 or an empty text may just be the default.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/codable.h"

namespace app {

// One in-app notification.
struct NotificationsList {
  std::int64_t id = 0;
  std::string type;
  std::string kind;
  std::string kindDescription;
  // "yyyy-MM-dd'T'HH:mm:ss.SSSZ".
  std::string date;
  std::string notificationsListDescription;
  std::optional<std::string> taskStatus;
  std::optional<std::string> taskName;
  // Keep no value apart from 0, which is a real percentage; `value_or(0)` would merge the two.
  std::optional<std::int64_t> taskPercentage;
  std::int64_t userID = 0;
};
VELM_CODABLE(NotificationsList, (id, "id"), (type, "type"), (kind, "kind"), (kindDescription, "kindDescription"),
             (date, "date"), (notificationsListDescription, "description"), (taskStatus, "taskStatus"),
             (taskName, "taskName"), (taskPercentage, "taskPercentage"), (userID, "userId"));

struct NotificationsModel {
  std::vector<NotificationsList> notificationsList;
};
VELM_CODABLE(NotificationsModel, (notificationsList, "notificationsList"));

// The reply of GetNotification.
struct NotificationsDataModel {
  NotificationsModel data;
};
VELM_CODABLE(NotificationsDataModel, (data, "data"));

}  // namespace app
