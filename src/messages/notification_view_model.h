#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "src/network/records/failure_model.h"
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
  // A failure's message or the text is passed on; a reply's rows are appended to those already
  // there and the completion hears no error; a reply with nothing in it completes nothing.
  void fillNotificationList(const std::optional<NotificationsDataModel>& model,
                            const std::optional<FailureModel>& failure, const std::optional<std::string>& errorText,
                            const std::function<void(const std::optional<std::string>&)>& completion);

  // None past the end of the list.
  std::optional<NotificationRowText> rowText(int row, platform::Date now) const;
  // A row whose kind mentions "pending" logs its task's name; nothing opens.
  void selectRow(int row) const;

  // Opens a notification's task; given the three texts of a notification. Nothing calls it yet:
  // a tapped row only logs its pending task.
  std::function<void(std::optional<std::string>, std::optional<std::string>, std::optional<std::string>)>
      performAction = [](std::optional<std::string>, std::optional<std::string>, std::optional<std::string>) {};
  std::vector<NotificationsList> notificationListData;
};

}  // namespace app
