#include "src/medications/drug_log_listing_view_controller.h"

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/components/drug_log_row_text.h"
#include "src/medications/save_drug_log_view_controller.h"
#include "src/components/study_drug_log_list_table_view_cell.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/components/screen_request.h"

namespace app {

using platform::CGRect;

namespace {

// Shown when no participant id is stored, so nothing can be asked for.
constexpr const char* missingParticipantText = "Your participant id is missing. Please sign in again.";

}  // namespace

void DrugLogListingViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  bgView = std::make_shared<platform::UIView>(CGRect{0, 100, 390, 744});
  auto header = makeScreenHeader("Study Drug Log", "titleLbl", HeaderBell::none);
  backBtn = header.backButton;
  titleLbl = header.title;
  notificationTableView = std::make_shared<platform::UITableView>(CGRect{0, 110, 390, 734});
  notificationTableView->setAccessibilityIdentifier("notificationTableView");
  root->addSubview(bgView);
  root->addSubview(header.view);
  root->addSubview(notificationTableView);
}

void DrugLogListingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setUpView();
  setUpTableView();
  backBtn->addTarget(sharedAs<DrugLogListingViewController>(), &DrugLogListingViewController::backBtnAction,
                     platform::UIControlEventTouchUpInside);
}

void DrugLogListingViewController::setUpView() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  titleLbl->setFont(screenFont("Roboto-Bold", 20));
  titleLbl->setTextColor(platform::UIColor::white());
  bgView->setBackgroundColor(appOffWhite());
}

void DrugLogListingViewController::setUpTableView() {
  notificationTableView->rowHeight = platform::UITableView::automaticDimension;
  notificationTableView->estimatedRowHeight = 88;
  notificationTableView->allowsSelection = true;
  notificationTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  notificationTableView->registerClass<StudyDrugLogListTableViewCell>(StudyDrugLogListTableViewCell::reuseIdentifier);
  auto self = sharedAs<DrugLogListingViewController>();
  notificationTableView->setDataSource(std::static_pointer_cast<platform::UITableViewDataSource>(self));
  notificationTableView->setDelegate(std::static_pointer_cast<platform::UITableViewDelegate>(self));
}

void DrugLogListingViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  fetchDrugLog();
}

void DrugLogListingViewController::fetchDrugLog() {
  auto userId = storedUserId();
  if (!userId) {
    platform::Log::debug("Drug log: 0 entries, failed");
    return postAlert(missingParticipantText, "OK");
  }
  requestForScreen(
      sharedAs<DrugLogListingViewController>(), WebApiType::GetDrugLogDetails({{"patientId", std::to_string(*userId)}}),
      &DataViewModel::decodeDrugLog,
      [](DrugLogListingViewController& screen, StudyDrugLogListingModel reply) {
        if (!reply.data) return screen.drugLogFailed(reply_texts::unexpectedReply);
        platform::Log::debug("Drug log: " + std::to_string(reply.data->size()) + " entries");
        screen.drugLogList = std::move(reply.data);
        screen.notificationTableView->reloadData();
      },
      [](DrugLogListingViewController& screen, const RequestFailure& failure) { screen.drugLogFailed(failure.text); },
      {.send = RouterSend::data, .offlineTitle = std::nullopt});
}

void DrugLogListingViewController::drugLogFailed(const std::string& errorText) {
  platform::Log::debug("Drug log: 0 entries, failed");
  showAlert(errorText, "", "OK");
}

int DrugLogListingViewController::numberOfRowsInSection(platform::UITableView&, int) {
  return drugLogList ? static_cast<int>(drugLogList->size()) : 0;
}

std::shared_ptr<platform::UITableViewCell> DrugLogListingViewController::cellForRowAt(platform::UITableView& table,
                                                                                      platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<StudyDrugLogListTableViewCell>(StudyDrugLogListTableViewCell::reuseIdentifier,
                                                                        indexPath);
  if (!cell || !drugLogList || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= drugLogList->size()) {
    return cell;
  }
  const DrugLogRowText text = drugLogRowText((*drugLogList)[static_cast<std::size_t>(indexPath.row)]);
  cell->notiTitleLbl->setText(text.title);
  cell->desLbl->setText(text.time);
  cell->dateLbl->setText(text.day);
  cell->monthLbl->setText(text.month);
  return cell;
}

void DrugLogListingViewController::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  if (!drugLogList || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= drugLogList->size()) return;
  const StudyDrugLogData entry = (*drugLogList)[static_cast<std::size_t>(indexPath.row)];
  pushScene<SaveDrugLogViewController>(*this, "Medications", "SaveDrugLogViewController",
                                       [&entry](SaveDrugLogViewController& screen) { screen.selectedDrugLog = entry; });
}

void DrugLogListingViewController::backBtnAction() {
  if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace app
