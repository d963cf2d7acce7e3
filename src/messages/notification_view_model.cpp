#include "src/messages/notification_view_model.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/log.h"
#include "src/messages/notification_texts.h"
#include "src/messages/notifications_table_view_cell.h"

namespace app {

void NotificationViewModel::fillNotificationList(const std::optional<NotificationsDataModel>& model,
                                                 const std::optional<FailureModel>& envelope,
                                                 const std::optional<std::string>& errorText,
                                                 const Completion& completion) {
  if (envelope) return completion(envelope->error.message);
  if (errorText) return completion(errorText);
  if (!model) return;
  const auto& rows = model->data.notificationsList;
  notificationListData.insert(notificationListData.end(), rows.begin(), rows.end());
  platform::Log::debug("Notifications: " + std::to_string(rows.size()) + " rows");
  completion(std::nullopt);
}

int NotificationViewModel::numberOfRowsInSection(platform::UITableView&, int) {
  return static_cast<int>(notificationListData.size());
}

std::shared_ptr<platform::UITableViewCell> NotificationViewModel::cellForRowAt(platform::UITableView& table,
                                                                               platform::IndexPath indexPath) {
  auto cell =
      table.dequeueReusableCell<NotificationsTableViewCell>(NotificationsTableViewCell::reuseIdentifier, indexPath);
  if (!cell || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= notificationListData.size()) {
    return cell;
  }
  const auto& row = notificationListData[static_cast<std::size_t>(indexPath.row)];
  const platform::Date now = platform::Date::now();
  const auto texts = notificationDateTexts(row.date, now);
  cell->notiTitleLbl->setText(row.kindDescription);
  cell->desLbl->setText(texts.newDate == texts.todayDate ? timeAgoText(texts.notificationDate, now) : texts.newDate);
  cell->dateLbl->setText(texts.day);
  cell->monthLbl->setText(texts.month);
  return cell;
}

platform::CGFloat NotificationViewModel::heightForRowAt(platform::UITableView&, platform::IndexPath) { return 88; }

void NotificationViewModel::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= notificationListData.size()) return;
  const auto& row = notificationListData[static_cast<std::size_t>(indexPath.row)];
  std::string kind = row.kindDescription;
  std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return std::tolower(c); });
  if (kind.find("pending") != std::string::npos) {
    platform::Log::info("Notifications: pending task " + row.taskName.value_or("(none)"));
  }
}

}  // namespace app
