#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "src/network/records/notifications_data_model.h"

namespace app {

// What one row of the notification list shows.
struct NotificationRowText {
  std::string title;
  // The time since it came today, else its date.
  std::string detail;
  std::string day;
  std::string month;
};

// The rows of the in-app notification list.
class NotificationViewModel {
 public:
  // Appends a reply's rows to those already there.
  void appendNotifications(const std::vector<NotificationsList>& rows);

  // None past the end of the list.
  std::optional<NotificationRowText> rowText(int row, platform::Date now) const;
  // A row whose kind mentions "pending" logs its task's name; nothing opens.
  void selectRow(int row) const;

  std::vector<NotificationsList> notificationListData;
};

}  // namespace app
