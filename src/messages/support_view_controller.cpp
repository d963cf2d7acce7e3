#include "src/messages/support_view_controller.h"

#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/app/participant_header.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/styling.h"
#include "src/base/styling_layout.h"
#include "src/components/screen_request.h"
#include "src/messages/create_ticket_view_controller.h"
#include "src/messages/support_table_view_cell.h"
#include "src/network/data_view_model.h"

namespace app {

using platform::CGRect;

namespace {
// Shown when no participant id is stored, so nothing can be asked for.
constexpr const char* missingParticipantText = "Your participant id is missing. Please sign in again.";
}  // namespace

void SupportViewController::loadView() {
  auto top = makeHeaderScreen("Support tickets");
  adoptHeaderScreen(*this, top);
  bgView = std::make_shared<platform::UIView>(CGRect{0, 170, 390, 674});
  tableView = std::make_shared<platform::UITableView>(CGRect{0, 180, 390, 560});
  tableView->setAccessibilityIdentifier("tableView");
  noDataFoundLbl = makeEmptyStateLabel("You have not raised any ticket yet");
  addEventBtn = makeButton(CGRect{70, 760, 250, 52}, "Raise a ticket", "addEventBtn");
  top.root->addSubview(bgView);
  top.root->addSubview(tableView);
  top.root->addSubview(noDataFoundLbl);
  top.root->addSubview(addEventBtn);
}

void SupportViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<SupportViewController>();
  addEventBtn->addTarget(self, &SupportViewController::addNewTicketBtnAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &SupportViewController::notificationBtnAction,
                             platform::UIControlEventTouchUpInside);
  sideMenuBtn->addTarget(self, &SupportViewController::sideMenuBtnAction, platform::UIControlEventTouchUpInside);
}

void SupportViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setUpTicketTable();
  loadTickets();
  setUpSupportView();
}

void SupportViewController::setUpTicketTable() {
  tableView->estimatedRowHeight = 100;
  tableView->rowHeight = platform::UITableView::automaticDimension;
  tableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  tableView->registerClass<SupportTableViewCell>(SupportTableViewCell::reuseIdentifier);
  auto self = sharedAs<SupportViewController>();
  tableView->setDataSource(std::static_pointer_cast<platform::UITableViewDataSource>(self));
  tableView->setDelegate(std::static_pointer_cast<platform::UITableViewDelegate>(self));
}

int SupportViewController::numberOfRowsInSection(platform::UITableView&, int) {
  return static_cast<int>(viewModel->ticketsListData.size());
}

std::shared_ptr<platform::UITableViewCell> SupportViewController::cellForRowAt(platform::UITableView& table,
                                                                               platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<SupportTableViewCell>(SupportTableViewCell::reuseIdentifier, indexPath);
  const SupportModel* ticket = viewModel->ticketAt(indexPath.row);
  if (!cell || !ticket) return cell;
  cell->titleLbl->setText(ticket->title);
  cell->descLbl->setText(ticket->description);
  return cell;
}

platform::CGFloat SupportViewController::heightForRowAt(platform::UITableView&, platform::IndexPath) { return 88; }

void SupportViewController::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  if (const SupportModel* ticket = viewModel->ticketAt(indexPath.row)) openTicket(*ticket);
}

void SupportViewController::loadTickets() {
  const auto userId = storedUserId();
  if (!userId) {
    // Nothing can be asked for without the participant's id.
    postAlert(ticketListAlertTitle(missingParticipantText), "Retry");
    return;
  }
  std::weak_ptr<SupportViewController> weak = sharedAs<SupportViewController>();
  viewModel->fetchTickets(sharedAs<platform::UIViewController>(), [weak](const std::optional<std::string>& errorText) {
    if (auto self = weak.lock()) self->handleTicketListReply(errorText);
  });
}

void SupportViewController::handleTicketListReply(const std::optional<std::string>& errorText) {
  if (errorText) return showAlert(ticketListAlertTitle(*errorText), "", "Retry");
  showTickets();
}

void SupportViewController::setUpSupportView() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(false);
  noDataFoundLbl->setHidden(false);
  tableView->setBackgroundColor(appOffWhite());
  styleButton(*addEventBtn, 26, appCyan(), platform::UIColor::white());
  if (!applyParticipantHeader(ParticipantHeader{imageShadowView, userImageView, usernameLbl, welcomeLbl}, 20)) return;
  bgView->setBackgroundColor(appOffWhite());
}

void SupportViewController::showTickets() {
  const bool empty = viewModel->ticketsListData.empty();
  noDataFoundLbl->setHidden(!empty);
  tableView->setHidden(empty);
  if (empty) return;
  std::weak_ptr<platform::UITableView> table = tableView;
  platform::RunLoop::main().post([table] {
    if (auto alive = table.lock()) alive->reloadData();
  });
}

void SupportViewController::openTicket(const std::optional<SupportModel>& ticket) {
  hideLoader(view());
  isFromSideMenu = true;
  pushScene<CreateTicketViewController>(*this, "Support", "CreateTicketViewController",
                                        [&ticket](CreateTicketViewController& form) {
                                          form.titleStr = ticket && ticket->title ? *ticket->title : "";
                                          form.descStr = ticket && ticket->description ? *ticket->description : "";
                                          form.isShowTticket = true;
                                          form.attachedImg = ticket ? ticket->attachment : std::nullopt;
                                        });
}

void SupportViewController::addNewTicketBtnAction() {
  isFromSideMenu = true;
  pushScene(*this, "Support", "CreateTicketViewController");
}

void SupportViewController::notificationBtnAction() {
  isFromSideMenu = true;
  pushScene(*this, "Main", "NotificationsViewController");
}

void SupportViewController::sideMenuBtnAction() {
  presentSideMenu(*this, std::static_pointer_cast<SideBarViewControllerDelegate>(sharedAs<SupportViewController>()));
}

void SupportViewController::didSelectSideMenuItem(const std::optional<std::string>& row) {
  BaseViewController::didSelectSideMenuItem(row);
}

void SupportViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  placeAboveSafeBottom(*addEventBtn, *view(), 16);
  setBottom(*tableView, addEventBtn->frame().minY() - 12);
}

void SupportViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  if (isCoveredByPresentation()) return;
  if (isFromSideMenu && !isTabBarItemSelected) return;
  // Only the list itself leaves: a screen pushed over it is never popped in its place.
  auto navigation = navigationController();
  if (navigation && navigation->topViewController().get() == this) navigation->popViewController(true);
}

}  // namespace app
