#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/tables/table_view.h"
#include "src/network/records/notifications_data_model.h"
#include "src/network/records/failure_model.h"

namespace app {

// The rows of the in-app notification list: the table's data source and delegate.
class NotificationViewModel : public platform::UITableViewDataSource, public platform::UITableViewDelegate {
 public:
  using Completion = std::function<void(const std::optional<std::string>& errorText)>;

  // Stores the decoded rows (appended to those already there) and reports; an envelope's message
  // or an error text is reported instead. Nothing decoded and no error: no report.
  void fillNotificationList(const std::optional<NotificationsDataModel>& model,
                            const std::optional<FailureModel>& envelope, const std::optional<std::string>& errorText,
                            const Completion& completion);

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  // A row whose kind mentions "pending" logs its task's name; nothing opens.
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  std::vector<NotificationsList> notificationListData;
};

}  // namespace app
