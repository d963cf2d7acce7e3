/*
 * Shows the lab results as a table under two stacked headers and opens a result when its row is
 * tapped. loadView creates the views, viewDidLoad wires them up, and each appearance refills the
 * header and starts a fetch through the view model. The reply decides between the rows, the empty
 * label and an alert. The table reads its rows from the view model, not from the list handed to
 * the callback. The flags isFromSideMenu and isTabBarItemSelected decide whether the list stays in
 * the navigation stack once it is out of sight.
 */
#include "src/health/lab_data_list_view_controller.h"

#include "src/components/screen_request.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/nib.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/network/data_view_model.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/components/screen_header.h"
#include "src/health/show_lab_data_view_controller.h"
#include "src/health/show_lab_table_view_cell.h"

namespace app {

using platform::CGRect;

void LabDataListViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  // The list's own bar on top, as on every screen pushed over a tab; the participant's header
  // under it.
  auto bar = makeScreenHeader("Lab Results", "titleLbl", HeaderBell::none);
  backButton = bar.backButton;
  titleLbl = bar.title;
  root->addSubview(bar.view);
  const platform::CGFloat barHeight = bar.view->frame().size.height;
  header = DataScreenHeader::build(*root, 96, barHeight);
  // The participant's header is 96 high and a gap of 8 follows. With a bar of 100 the list would
  // start at 204 and, ending at 761, be 557 high.
  const platform::CGFloat listTop = barHeight + 96 + 8;
  // Down to the tab bar, which stays on show.
  labTableView = std::make_shared<platform::UITableView>(CGRect{0, listTop, 390, 761 - listTop});
  labTableView->setAccessibilityIdentifier("labTableView");
  noDataFoundLbl = makeLabel(CGRect{24, listTop + 100, 342, 30}, noDataText, "noDataFoundLbl");
  noDataFoundLbl->setTextAlignment(platform::NSTextAlignment::center);
  noDataFoundLbl->setHidden(true);
  root->addSubview(labTableView);
  // Added after the table, the label lies above it; handleLabListResult shows one of the two and
  // hides the other.
  root->addSubview(noDataFoundLbl);
}

void LabDataListViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(appOffWhite());
  auto self = sharedAs<LabDataListViewController>();
  header.menuButton->addTarget(self, &LabDataListViewController::openSideMenu, platform::UIControlEventTouchUpInside);
  header.bellButton->addTarget(self, &LabDataListViewController::openNotifications,
                               platform::UIControlEventTouchUpInside);
  backButton->addTarget(self, &LabDataListViewController::backAction, platform::UIControlEventTouchUpInside);
  setUpTableView();
}

void LabDataListViewController::setUpTableView() {
  ShowLabTableViewCell::registerNib();
  // cellForRowAt dequeues with this same identifier, so the two must change together.
  labTableView->registerNib(platform::UINib::named(ShowLabTableViewCell::identifier), ShowLabTableViewCell::identifier);
  labTableView->estimatedRowHeight = 100;
  labTableView->rowHeight = 80;
  labTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  auto self = sharedAs<LabDataListViewController>();
  labTableView->setDataSource(self);
  labTableView->setDelegate(self);
}

void LabDataListViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setUpHeader();
  loadLabData();
}

void LabDataListViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  // A screen presented over the list does not end its visit, so the list keeps its place in the
  // stack.
  if (isCoveredByPresentation()) return;
  // openLabDetail and openNotifications set isFromSideMenu so that the list stays beneath the
  // screen they push. Choosing a tab overrides this, and the list may then be popped.
  if (isFromSideMenu && !isTabBarItemSelected) return;
  // Only the list itself leaves: a screen pushed over it is never popped in its place.
  auto navigation = navigationController();
  if (navigation && navigation->topViewController().get() == this) navigation->popViewController(true);
}

void LabDataListViewController::setUpHeader() {
  // loadView ends the table at 761 to leave room for the tab bar, so the bar has to be visible
  // here even if an earlier screen hid it.
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(false);
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(platform::UIColor::white());
  header.fill();
  if (Stored::userName.value()) {
    labTableView->setBackgroundColor(appOffWhite());
  }
}

void LabDataListViewController::loadLabData() {
  // The reply may come after the list is gone; the weak pointer keeps the request from prolonging
  // its life, and the late reply is then dropped.
  std::weak_ptr<LabDataListViewController> weak = sharedAs<LabDataListViewController>();
  viewModel->fetchLabData(sharedAs<platform::UIViewController>(), [weak](const auto& errorText, const auto& list) {
    if (auto self = weak.lock()) self->handleLabListResult(errorText, list);
  });
}

void LabDataListViewController::handleLabListResult(const std::optional<std::string>& errorText,
                                                    const std::optional<std::vector<LabModel>>& list) {
  // After an error the table and the label stay as they were, so rows from an earlier fetch remain
  // readable behind the alert.
  if (errorText) return showAlert(*errorText, "", "Retry");
  // A missing list without an error text is treated like an empty one.
  const bool any = list && !list->empty();
  noDataFoundLbl->setHidden(any);
  labTableView->setHidden(!any);
  if (any) labTableView->reloadData();
}

int LabDataListViewController::numberOfRowsInSection(platform::UITableView&, int) {
  // fetchLabData stores the new list before it calls back, so this count already matches the reply
  // when reloadData asks for it.
  return static_cast<int>(viewModel->labListData.size());
}

std::shared_ptr<platform::UITableViewCell> LabDataListViewController::cellForRowAt(platform::UITableView& table,
                                                                                   platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<ShowLabTableViewCell>(ShowLabTableViewCell::identifier, indexPath);
  // A plain blank cell stands in when no cell of the expected type comes back, since the table
  // needs a cell for every row it counts.
  if (!cell) return std::make_shared<platform::UITableViewCell>();
  // A reused cell never keeps another result's date.
  cell->dateLbl->setText(viewModel->rowDate(indexPath.row));
  return cell;
}

void LabDataListViewController::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  // choose sets testDate before the detail is opened with it, and gives null for a row out of
  // range, in which case the tap does nothing.
  if (const auto* entry = viewModel->choose(indexPath.row)) openLabDetail(viewModel->testDate, entry->fileName);
}

void LabDataListViewController::openLabDetail(const std::optional<std::string>& testDate,
                                              const std::optional<std::string>& attachment) {
  hideLoader(view());
  // Must be set before the push: viewDidDisappear reads it when the detail covers the list.
  isFromSideMenu = true;
  pushScene<ShowLabDataViewController>(*this, "Lab", "ShowLabDataViewController",
                                       [&](ShowLabDataViewController& detail) {
                                         // The lambda borrows the arguments by reference, so it
                                         // has to run before openLabDetail returns. Missing values
                                         // reach the detail as empty texts.
                                         detail.testDate = testDate.value_or("");
                                         detail.attachmentUrl = attachment.value_or("");
                                       });
}

// The list hands itself over as the menu's delegate, so a row chosen there arrives at
// didSelectSideMenuItem.
void LabDataListViewController::openSideMenu() { presentSideMenu(*this, sharedAs<LabDataListViewController>()); }

void LabDataListViewController::backAction() {
  // Once this pop is done the list is no longer on top, so the check in viewDidDisappear prevents
  // a second pop.
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

void LabDataListViewController::openNotifications() {
  // Keeps the list in the stack under the notifications, as openLabDetail does for the detail.
  isFromSideMenu = true;
  pushScene(*this, "Main", "NotificationsViewController");
}

}  // namespace app
