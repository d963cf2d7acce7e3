#include "src/messages/notifications_view_controller.h"

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/palette.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/messages/notification_texts.h"
#include "src/messages/notifications_table_view_cell.h"
#include "src/network/data_view_model.h"
#include "src/network/router.h"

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
  notificationTableView->setDataSource(std::static_pointer_cast<platform::UITableViewDataSource>(viewModel));
  notificationTableView->setDelegate(std::static_pointer_cast<platform::UITableViewDelegate>(viewModel));
  backBtn->addTarget(sharedAs<NotificationsViewController>(), &NotificationsViewController::backBtnAction,
                     platform::UIControlEventTouchUpInside);
  fetchNotifications();
}

void NotificationsViewController::fetchNotifications() {
  std::weak_ptr<NotificationsViewController> weak = sharedAs<NotificationsViewController>();
  Router router;
  router.requestData(WebApiType::GetNotification(),
                     [weak](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
                       DataViewModel::decodeNotifications(
                           body, response, failure,
                           [weak](std::optional<NotificationsDataModel> model, std::optional<FailureModel> envelope,
                                  std::optional<std::string> errorText) {
                             auto self = weak.lock();
                             if (!self) return;
                             self->viewModel->fillNotificationList(model, envelope, errorText,
                                                                   [weak](const std::optional<std::string>& error) {
                                                                     if (auto alive = weak.lock())
                                                                       alive->handleNotificationReply(error);
                                                                   });
                           });
                     });
}

void NotificationsViewController::handleNotificationReply(const std::optional<std::string>& errorText) {
  if (errorText) {
    showAlert(notificationAlertTitle(*errorText), "", "Retry");
    return;
  }
  notificationTableView->reloadData();
  std::weak_ptr<platform::UITableView> table = notificationTableView;
  platform::RunLoop::main().post([table] {
    if (auto alive = table.lock()) alive->reloadData();
  });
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

void NotificationsViewController::backBtnAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace app
