#include "src/messages/notifications_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/error_alert_title.h"
#include "src/base/alerts.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/base/study_task_opener.h"
#include "src/components/screen_header.h"
#include "src/components/screen_request.h"
#include "src/messages/notification_texts.h"
#include "src/messages/notifications_table_view_cell.h"
#include "src/network/data_view_model.h"

namespace app {

using platform::CGRect;

void NotificationsViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  bgView = std::make_shared<platform::UIView>(CGRect{0, 100, 390, 744});
  auto header = makeScreenHeader("Notifications", "titleLbl", HeaderBell::shown);
  backBtn = header.backButton;
  titleLbl = header.title;
  notificationBtn = header.notificationButton;
  notificationTableView = std::make_shared<platform::UITableView>(CGRect{0, 110, 390, 734});
  notificationTableView->setAccessibilityIdentifier("notificationTableView");
  root->addSubview(bgView);
  root->addSubview(header.view);
  root->addSubview(notificationTableView);
}

void NotificationsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(platform::UIColor::white());
  bgView->setBackgroundColor(appOffWhite());
  notificationTableView->setBackgroundColor(appOffWhite());
  notificationTableView->rowHeight = platform::UITableView::automaticDimension;
  notificationTableView->estimatedRowHeight = 100;
  notificationTableView->allowsSelection = true;
  notificationTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  notificationTableView->registerClass<NotificationsTableViewCell>(NotificationsTableViewCell::reuseIdentifier);
  auto self = sharedAs<NotificationsViewController>();
  notificationTableView->setDataSource(std::static_pointer_cast<platform::UITableViewDataSource>(self));
  notificationTableView->setDelegate(std::static_pointer_cast<platform::UITableViewDelegate>(self));
  backBtn->addTarget(sharedAs<NotificationsViewController>(), &NotificationsViewController::backBtnAction,
                     platform::UIControlEventTouchUpInside);
  std::weak_ptr<NotificationsViewController> weak = sharedAs<NotificationsViewController>();
  viewModel->performAction = [weak](std::optional<std::string>, std::optional<std::string>, std::optional<std::string>) {
    if (auto self = weak.lock()) self->fetchPendingTask();
  };
  fetchNotifications();
}

void NotificationsViewController::fetchNotifications() {
  requestForScreen(
      sharedAs<NotificationsViewController>(), WebApiType::GetNotification(), &DataViewModel::decodeNotifications,
      [](NotificationsViewController& screen, const NotificationsDataModel& model) {
        screen.viewModel->fillNotificationList(model, std::nullopt, std::nullopt, screen.notificationReplyHandler());
      },
      [](NotificationsViewController& screen, const RequestFailure& failure) {
        const auto text = failure.empty ? std::nullopt : std::optional(failure.text);
        screen.viewModel->fillNotificationList(std::nullopt, std::nullopt, text, screen.notificationReplyHandler());
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt, .loaderLabel = std::nullopt});
}

std::function<void(const std::optional<std::string>&)> NotificationsViewController::notificationReplyHandler() {
  std::weak_ptr<NotificationsViewController> weak = sharedAs<NotificationsViewController>();
  return [weak](const std::optional<std::string>& errorText) {
    if (auto self = weak.lock()) self->handleNotificationReply(errorText);
  };
}

void NotificationsViewController::handleNotificationReply(const std::optional<std::string>& errorText) {
  if (errorText) return showAlert(alertTitleForError(*errorText, ErrorTitleList::network), "", "Retry");
  showNotifications();
}

void NotificationsViewController::showNotifications() {
  notificationTableView->reloadData();
  std::weak_ptr<platform::UITableView> table = notificationTableView;
  platform::RunLoop::main().post([table] {
    if (auto alive = table.lock()) alive->reloadData();
  });
}

int NotificationsViewController::numberOfRowsInSection(platform::UITableView&, int) {
  return static_cast<int>(viewModel->notificationListData.size());
}

std::shared_ptr<platform::UITableViewCell> NotificationsViewController::cellForRowAt(platform::UITableView& table,
                                                                                     platform::IndexPath indexPath) {
  auto cell =
      table.dequeueReusableCell<NotificationsTableViewCell>(NotificationsTableViewCell::reuseIdentifier, indexPath);
  const auto text = viewModel->rowText(indexPath.row, platform::Date::now());
  if (!cell || !text) return cell;
  cell->notiTitleLbl->setText(text->title);
  cell->desLbl->setText(text->detail);
  cell->dateLbl->setText(text->day);
  cell->monthLbl->setText(text->month);
  return cell;
}

// Each row is as tall as its wrapped title needs.
platform::CGFloat NotificationsViewController::heightForRowAt(platform::UITableView&, platform::IndexPath) {
  return platform::UITableView::automaticDimension;
}

void NotificationsViewController::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  viewModel->selectRow(indexPath.row);
}

void NotificationsViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  std::weak_ptr<NotificationsViewController> weak = sharedAs<NotificationsViewController>();
  timerForShowScrollIndicator = platform::Timer::scheduledTimer(0.3, true, [weak](platform::Timer&) {
    if (auto self = weak.lock()) self->showScrollIndicatorsInContacts();
  });
}

void NotificationsViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  if (timerForShowScrollIndicator) timerForShowScrollIndicator->invalidate();
  timerForShowScrollIndicator.reset();
}

void NotificationsViewController::showScrollIndicatorsInContacts() {
  std::weak_ptr<platform::UITableView> table = notificationTableView;
  platform::UIView::animate(0.05, [table] {
    if (auto alive = table.lock()) alive->flashScrollIndicators();
  });
}

void NotificationsViewController::fetchPendingTask() {
  requestForScreen(
      sharedAs<NotificationsViewController>(), WebApiType::GetTaskList(), &DataViewModel::decodeTaskList,
      [](NotificationsViewController& screen, const TaskListDataModel& reply) { screen.openPendingTask(reply.data); },
      [](NotificationsViewController&, const RequestFailure& failure) {
        showAlert(alertTitleForError(failure.text, ErrorTitleList::network), "", "Retry");
      },
      {.send = RouterSend::data, .offlineTitle = "Please Connect to Internet!"});
}

void NotificationsViewController::openPendingTask(const TaskListModel& reply) {
  platform::Log::info("Notifications: total progress " + std::to_string(reply.totalProgress.value_or(0)));
  if (auto task = NotificationViewModel::pendingTaskToOpen(reply.list, opensStudyTask)) {
    openStudyTask(*this, task->idText, task->name);
  }
}

void NotificationsViewController::backBtnAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace app
