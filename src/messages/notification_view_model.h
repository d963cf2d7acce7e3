#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "src/network/records/failure_model.h"
#include "src/network/records/notifications_data_model.h"
#include "src/network/records/task_list_data_model.h"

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
  // A row whose kind mentions "pending" logs its task's name and calls `performAction` with its
  // id, task name and kind; any other row does nothing.
  void selectRow(int row) const;

  // The first task of a task list the notification opens: a current one whose name `opens`
  // accepts (the names home's Pending list opens), not yet at 100 percent, so the reminder opens
  // the task home lists first. Its id text ("0" without one) and name.
  struct PendingTask {
    std::string idText;
    std::string name;
    bool operator==(const PendingTask&) const = default;
  };
  static std::optional<PendingTask> pendingTaskToOpen(const std::vector<TaskList>& tasks,
                                                      const std::function<bool(const std::string&)>& opens);

  // Opens the participant's pending task; the screen installs it when it loads.
  std::function<void(std::optional<std::string>, std::optional<std::string>, std::optional<std::string>)>
      performAction = [](std::optional<std::string>, std::optional<std::string>, std::optional<std::string>) {};
  std::vector<NotificationsList> notificationListData;
};

}  // namespace app
