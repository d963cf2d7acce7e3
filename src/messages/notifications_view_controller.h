#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/timer.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/messages/notification_view_model.h"
#include "src/base/unsent_words.h"

namespace app {

// The participant's in-app notifications, fetched once when the screen loads. A tapped pending
// notification opens the participant's pending task.
class NotificationsViewController : public BaseViewController,
                                    public platform::UITableViewDataSource,
                                    public platform::UITableViewDelegate,
                                    public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  void showNotifications();
  // The list's outcome: an alert for a text, the rows otherwise.
  void handleNotificationReply(const std::optional<std::string>& errorText);
  std::function<void(const std::optional<std::string>&)> notificationReplyHandler();
  void backBtnAction();
  void showScrollIndicatorsInContacts();
  // A tapped pending notification: reads the task list again and opens its first pending task.
  void fetchPendingTask();
  void openPendingTask(const TaskListModel& reply);

  std::shared_ptr<platform::UITableView> notificationTableView;
  std::shared_ptr<platform::UILabel> titleLbl;
  std::shared_ptr<platform::UIView> bgView;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;
  std::shared_ptr<NotificationViewModel> viewModel = std::make_shared<NotificationViewModel>();
  std::shared_ptr<platform::Timer> timerForShowScrollIndicator;

 private:
  void fetchNotifications();
};

}  // namespace app
