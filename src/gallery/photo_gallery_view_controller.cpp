/*
 * Shows the month list and opens a chosen month. viewDidLoad wires the buttons, the table and the
 * row callback, then asks for the months of the stored study. A readable reply goes into the view
 * model, which is the table's data source and delegate, and the table is reloaded from it. A tap
 * on a month that is not pending comes back through `reloadScreen` and pushes the month's photo
 * screen.
 */
#include "src/gallery/photo_gallery_view_controller.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/components/screen_request.h"
#include "src/base/palette.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/gallery/gallery_requests.h"
#include "src/gallery/week_list_table_view_cell.h"
#include "src/gallery/week_wise_photos_view_controller.h"
#include "src/network/data_view_model.h"

namespace app {

using platform::CGRect;

void PhotoGalleryViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  auto header = makeScreenHeader("Photo Gallery", "titleLbl", HeaderBell::shown);
  backBtn = header.backButton;
  notificationBtn = header.notificationButton;
  mPhotogalleryTableView = std::make_shared<platform::UITableView>(CGRect{15, 112, 360, 720});
  mPhotogalleryTableView->setAccessibilityIdentifier("mPhotogalleryTableView");
  root->addSubview(header.view);
  root->addSubview(mPhotogalleryTableView);
}

void PhotoGalleryViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = sharedAs<PhotoGalleryViewController>();
  backBtn->addTarget(self, &PhotoGalleryViewController::backAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &PhotoGalleryViewController::openNotifications,
                             platform::UIControlEventTouchUpInside);
  setupView();
  // The screen owns the view model, which keeps this callback; a strong pointer here would form a
  // cycle and neither would ever be freed.
  std::weak_ptr<PhotoGalleryViewController> weak = self;
  viewModel->reloadScreen = [weak](std::optional<std::string> month) {
    if (auto screen = weak.lock()) screen->openMonthPhotos(month);
  };
  // Comes last, so that the table and the row callback are in place before a reply can arrive.
  fetchMonthsAndStatus();
}

void PhotoGalleryViewController::setupView() {
  view()->setBackgroundColor(appOffWhite());
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  mPhotogalleryTableView->rowHeight = 60;
  mPhotogalleryTableView->estimatedRowHeight = 60;
  mPhotogalleryTableView->rowHeight = platform::UITableView::automaticDimension;
  mPhotogalleryTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  mPhotogalleryTableView->setBackgroundColor(appOffWhite());
  // One object serves both roles, so the rows drawn and the rows tapped come from the same
  // dictionary.
  mPhotogalleryTableView->setDelegate(viewModel);
  mPhotogalleryTableView->setDataSource(viewModel);
  mPhotogalleryTableView->registerClass<WeekListTableViewCell>(WeekListTableViewCell::nibName);
}

void PhotoGalleryViewController::fetchMonthsAndStatus() {
  const auto study = storedStudyId();
  // No reply would come to take the indicator away, so none is shown.
  if (!study) return;
  // A failure leaves the list as it was, without a word.
  requestForScreen(
      sharedAs<PhotoGalleryViewController>(), WebApiType::GetWeeksAndStatus({{"studyId", *study}}),
      &DataViewModel::passWeeksAndStatusData,
      [](PhotoGalleryViewController& screen, const platform::Data& data) {
        screen.handleMonthsAndStatusResponse(data, std::nullopt);
      },
      [](PhotoGalleryViewController& screen, const RequestFailure& failure) {
        screen.handleMonthsAndStatusResponse(std::nullopt, failure.text);
      },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

// Both outcomes of the request end here: a reply carries bytes, a failure carries none and is
// dropped at the first check.
void PhotoGalleryViewController::handleMonthsAndStatusResponse(const std::optional<platform::Data>& reply,
                                                               const std::optional<std::string>&) {
  if (!reply) return;
  const platform::Data& data = *reply;
  auto statuses = readMonthStatuses(data);
  // Bytes that cannot be read as month statuses also keep the list that is already shown.
  if (!statuses) return;
  // The dictionary must be replaced before the reload, because the table asks the view model for
  // its sections and cells again.
  viewModel->weekDictionary = std::move(*statuses);
  mPhotogalleryTableView->reloadData();
}

void PhotoGalleryViewController::openMonthPhotos(const std::optional<std::string>& month) {
  // A missing month is handed over as empty text, so `selectedWeek` is set in either case.
  pushScene<WeekWisePhotosViewController>(
      *this, "PhotoGallery", "WeekWisePhotosViewController",
      [&month](WeekWisePhotosViewController& next) { next.selectedWeek = month.value_or(""); });
}

void PhotoGalleryViewController::openNotifications() { pushScene(*this, "Main", "NotificationsViewController"); }

void PhotoGalleryViewController::backAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace app
