#include "src/signin/receive_verification_code_view_controller.h"

#include "platform/ui/nib.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/error_alert_title.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/signin/recieve_code_table_view_cell.h"

namespace app {

using platform::CGRect;

void ReceiveVerificationCodeViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  root->setBackgroundColor(appDarkBlue());
  auto heading = makeLabel(CGRect{24, 110, 342, 36}, "Verify your account", "verifyHeading");
  heading->setFont(screenFont("Roboto-Bold", 26));
  heading->setTextColor(platform::UIColor::white());
  infoLbl = makeLabel(CGRect{24, 156, 342, 66}, "Choose where we send your four-digit verification code.", "infoLbl");
  infoLbl->setFont(screenFont("Roboto-Regular", 18));
  infoLbl->setTextColor(platform::UIColor::white());
  tableView = std::make_shared<platform::UITableView>(CGRect{0, 240, 390, 220});
  tableView->setAccessibilityIdentifier("tableView");
  tableView->setBackgroundColor(platform::UIColor::clear());
  root->addSubview(heading);
  root->addSubview(infoLbl);
  root->addSubview(tableView);
}

void ReceiveVerificationCodeViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  addBackButton(sharedAs<ReceiveVerificationCodeViewController>());
  tableView->rowHeight = platform::UITableView::automaticDimension;
  tableView->estimatedRowHeight = 100;
  tableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  tableView->setDataSource(rows);
  tableView->setDelegate(rows);
  tableView->registerNib(platform::UINib::named(RecieveCodeTableViewCell::nibName), RecieveCodeTableViewCell::nibName);

  std::weak_ptr<ReceiveVerificationCodeViewController> weak = sharedAs<ReceiveVerificationCodeViewController>();
  viewModel->reloadScreen = [weak](const std::optional<std::string>& channel) {
    if (auto self = weak.lock()) self->sendCode(channel);
  };
  const auto email = Stored::emailID.value();
  const auto phone = Stored::phone.value();
  if (email && phone) viewModel->descItem = {*email, *phone};
  tableView->reloadData();
}

void ReceiveVerificationCodeViewController::viewDidAppear(bool animated) {
  platform::UIViewController::viewDidAppear(animated);
  std::weak_ptr<ReceiveVerificationCodeViewController> weak = sharedAs<ReceiveVerificationCodeViewController>();
  timerForShowScrollIndicator = platform::Timer::scheduledTimer(1.0, true, [weak](platform::Timer&) {
    if (auto self = weak.lock()) self->showScrollIndicatorsInContacts();
  });
}

void ReceiveVerificationCodeViewController::viewDidDisappear(bool animated) {
  platform::UIViewController::viewDidDisappear(animated);
  if (timerForShowScrollIndicator) timerForShowScrollIndicator->invalidate();
  timerForShowScrollIndicator.reset();
}

void ReceiveVerificationCodeViewController::showScrollIndicatorsInContacts() {
  std::weak_ptr<platform::UITableView> table = tableView;
  platform::UIView::animate(0.5, [table] {
    if (auto alive = table.lock()) alive->flashScrollIndicators();
  });
}

void ReceiveVerificationCodeViewController::sendCode(const std::optional<std::string>& channel) {
  hideLoader(view());
  if (!channel || channel->empty()) return;
  std::weak_ptr<ReceiveVerificationCodeViewController> weak = sharedAs<ReceiveVerificationCodeViewController>();
  viewModel->sendVerificationCode(sharedAs<platform::UIViewController>(), *channel,
                                  [weak](std::optional<std::string> errorText, std::optional<bool> isSuccess) {
                                    if (auto self = weak.lock()) self->showSendResult(errorText, isSuccess);
                                  });
}

void ReceiveVerificationCodeViewController::showSendResult(const std::optional<std::string>& errorText,
                                                           std::optional<bool> isSuccess) {
  // A refused request stays on the list with the back end's reason, so the participant can pick again.
  if (errorText && isSuccess == false) return showAlert(*errorText, "", "Retry");
  if (errorText) return showAlert(alertTitleForError(*errorText, ErrorTitleList::network), "", "Retry");
  if (!isSuccess.value_or(false)) return;
  pushScene(*this, "Main", "OtpNotificationScreenViewController");
}

}  // namespace app
