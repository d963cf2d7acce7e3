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
#include "src/network/router.h"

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
  showLoader(view());
  std::weak_ptr<DrugLogListingViewController> weak = sharedAs<DrugLogListingViewController>();
  fetchDrugLog([weak](std::optional<std::string> errorText, std::optional<std::vector<StudyDrugLogData>> list) {
    auto self = weak.lock();
    if (!self) return;
    hideLoader(self->view());
    platform::Log::debug("Drug log: " + std::to_string(list ? list->size() : 0) + " entries" +
                         (errorText ? ", failed" : ""));
    if (errorText) showAlert(*errorText, "", "OK");
  });
}

void DrugLogListingViewController::fetchDrugLog(Completion completion) {
  auto userId = storedUserId();
  if (!userId) {
    platform::RunLoop::main().post([completion] { completion(std::string(missingParticipantText), std::nullopt); });
    return;
  }
  std::weak_ptr<DrugLogListingViewController> weak = sharedAs<DrugLogListingViewController>();
  Router router;
  router.requestData(
      WebApiType::GetDrugLogDetails({{"patientId", std::to_string(*userId)}}),
      [weak, completion](ReplyBody body, ReplyResponse response, ReplyFailure failure) {
        DataViewModel::decodeDrugLog(
            body, response, failure,
            [weak, completion](std::optional<StudyDrugLogListingModel> model, std::optional<FailureModel> envelope,
                               std::optional<std::string> errorText) {
              auto self = weak.lock();
              if (!self) return;
              if (envelope) return completion(envelope->error.message, std::nullopt);
              if (errorText) return completion(errorText, std::nullopt);
              if (!model || !model->data) return completion(std::string(reply_texts::unexpectedReply), std::nullopt);
              self->drugLogList = model->data;
              self->notificationTableView->reloadData();
              completion(std::nullopt, self->drugLogList);
            });
      });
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
