#include "src/messages/notification_view_model.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/log.h"
#include "src/messages/notification_texts.h"

namespace app {

void NotificationViewModel::fillNotificationList(
    const std::optional<NotificationsDataModel>& model, const std::optional<FailureModel>& failure,
    const std::optional<std::string>& errorText, const std::function<void(const std::optional<std::string>&)>& completion) {
  if (failure) return completion(failure->error.message);
  if (errorText) return completion(errorText);
  if (!model) return;
  const auto& rows = model->data.notificationsList;
  notificationListData.insert(notificationListData.end(), rows.begin(), rows.end());
  platform::Log::debug("Notifications: " + std::to_string(rows.size()) + " rows");
  completion(std::nullopt);
}

std::optional<NotificationRowText> NotificationViewModel::rowText(int row, platform::Date now) const {
  if (row < 0 || static_cast<std::size_t>(row) >= notificationListData.size()) return std::nullopt;
  const auto& entry = notificationListData[static_cast<std::size_t>(row)];
  const auto texts = notificationDateTexts(entry.date, now);
  return NotificationRowText{
      entry.kindDescription,
      texts.newDate == texts.todayDate ? timeAgoText(texts.notificationDate, now) : texts.newDate, texts.day,
      texts.month};
}

namespace {

std::string lowerCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

void NotificationViewModel::selectRow(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= notificationListData.size()) return;
  const auto& entry = notificationListData[static_cast<std::size_t>(row)];
  if (lowerCased(entry.kindDescription).find("pending") == std::string::npos) return;
  platform::Log::info("Notifications: pending task " + entry.taskName.value_or("(none)"));
  performAction(std::to_string(entry.id), entry.taskName, entry.kindDescription);
}

// Only a current task: home opens no other, and an upcoming one's questions belong to a later week.
std::optional<NotificationViewModel::PendingTask> NotificationViewModel::pendingTaskToOpen(
    const std::vector<TaskList>& tasks, const std::function<bool(const std::string&)>& opens) {
  for (const TaskList& task : tasks) {
    if (!task.taskName || task.taskStatus != "current" || task.taskPercentage.value_or(0) >= 100) continue;
    if (!opens(*task.taskName)) continue;
    return PendingTask{task.taskID ? std::to_string(*task.taskID) : "0", *task.taskName};
  }
  return std::nullopt;
}

}  // namespace app
