#include "src/health/data_view_controller.h"

#include <algorithm>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/log.h"
#include "platform/ui/application.h"
#include "platform/ui/nib.h"
#include "platform/ui/packages/progress_hud.h"
#include "src/base/alerts.h"
#include "src/base/error_alert_title.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/screen_routing.h"
#include "src/base/top_most_view_controller.h"
#include "src/components/data_table_view_cell.h"
#include "src/components/screen_request.h"
#include "src/network/http_start.h"
#include "src/network/records/bulk_health_model.h"
#include "src/health/chart_screen_bar.h"
#include "src/health/health_upload_request.h"
#include "src/health/stored_participant.h"
#include "src/components/read_back.h"
#include "src/components/submit_in_doubt.h"
#include "src/network/data_view_model.h"
#include "src/network/network_router.h"

namespace app {

using platform::CGRect;

namespace {

// Under "Your health data was not saved.": the days are still in the health store.
constexpr const char* notSavedText = "The study does not have it. Tap 'Sync Data' to send it again.";

// Whether a day as the upload sent it holds nothing (no samples): a back end keeps no record of it.
bool sentEmpty(const nlohmann::json& day) {
  for (const char* measure : {"steps", "exercise", "move", "stand"}) {
    if (day.value(measure, "0") != "0") return false;
  }
  return day.value("time", "0:0") == "0:0";
}

// What the days listed show of the upload of `records`: held, where every day is listed with the
// measures sent (a day sent empty is held as sent where it is listed with nothing, or not at all);
// absent, where no day sent with samples is; a day or two as sent beside others not (kept so
// before) tells nothing of the upload.
HeldThere uploadHeldThere(const std::vector<healthKitDataModel>& records, const DataModel& held) {
  const nlohmann::json sent = healthUploadBody(records);
  bool someAsSent = false;
  bool everyAsSent = true;
  for (const auto& day : sent) {
    const std::string date = day.value("date", "");
    const auto listed = std::find_if(held.data.begin(), held.data.end(),
                                     [&](const Datum& entry) { return entry.date == date; });
    const bool asSent = listed == held.data.end()
                            ? sentEmpty(day)
                            : listed->steps == day.value("steps", "") && listed->exercise == day.value("exercise", "") &&
                                  listed->move == day.value("move", "") && listed->stand == day.value("stand", "");
    everyAsSent = everyAsSent && asSent;
    someAsSent = someAsSent || (asSent && !sentEmpty(day));
  }
  return {.recordHeld = everyAsSent, .cannotTell = !everyAsSent && someAsSent};
}

}  // namespace

void DataViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  header = DataScreenHeader::build(*root, 140);
  dataTableView = std::make_shared<platform::UITableView>(CGRect{0, 150, 390, 600});
  dataTableView->setAccessibilityIdentifier("dataTableView");
  root->addSubview(dataTableView);
}

void DataViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(appOffWhite());
  auto self = sharedAs<DataViewController>();
  header.menuButton->addTarget(self, &DataViewController::openSideMenu, platform::UIControlEventTouchUpInside);
  header.bellButton->addTarget(self, &DataViewController::openNotifications, platform::UIControlEventTouchUpInside);
  DataTableViewCell::registerNib();
  dataTableView->registerNib(platform::UINib::named(DataTableViewCell::identifier), DataTableViewCell::identifier);
  dataTableView->separatorStyle = platform::UITableView::SeparatorStyle::none;
  dataTableView->setBackgroundColor(appOffWhite());
  dataTableView->setDataSource(self);
  dataTableView->setDelegate(self);
  requestHealthAuthorization();
  setUpHeader();
  dataTableView->reloadData();
}

void DataViewController::setUpHeader() { header.fill(); }

void DataViewController::requestHealthAuthorization() { zoredaZovUzerevovSerivce->requestHealthAuthorization(); }

int DataViewController::numberOfSections(platform::UITableView&) { return static_cast<int>(dataArray.size()); }

int DataViewController::numberOfRowsInSection(platform::UITableView&, int) { return 1; }

std::shared_ptr<platform::UITableViewCell> DataViewController::cellForRowAt(platform::UITableView& table,
                                                                            platform::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell<DataTableViewCell>(DataTableViewCell::identifier, indexPath);
  const auto section = static_cast<std::size_t>(indexPath.section);
  if (!cell || section >= dataArray.size()) return std::make_shared<platform::UITableViewCell>();
  cell->mImage->setImage(platform::UIImage::named(dataImagesArray[section]));
  cell->mText->setText(dataArray[section]);
  cell->mBgView->setBackgroundColor(platform::UIColor::white());
  cell->mText->setTextColor(appNavy());
  cell->mBgView->layer()->cornerRadius = 10;
  cell->mBgView->setClipsToBounds(true);
  cell->selectionStyle = platform::UITableViewCell::SelectionStyle::none;
  return cell;
}

platform::CGFloat DataViewController::heightForRowAt(platform::UITableView&, platform::IndexPath) { return 70; }

void DataViewController::didSelectRowAt(platform::UITableView&, platform::IndexPath indexPath) {
  switch (indexPath.section) {
    case 0: return pushScene(*this, "Main", "PhysicalActivityViewController");
    case 1: return pushScene(*this, "Main", "SleepMeasureViewController");
    case 2: return pushScene(*this, "Main", "EnvironmentalFactorsViewController");
    case 3:
      // The sync first reads which days the back end holds: without a network it cannot start.
      if (refuseWhenOffline(sharedAs<DataViewController>(), {})) return;
      dataTableView->setUserInteractionEnabled(false);
      zoredaZovUzerevovSerivce->delegate = sharedAs<DataViewController>();
      return zoredaZovUzerevovSerivce->syncHealthData(false);
    case 4: return pushScene(*this, "Lab", "LabDataListViewController");
    default: platform::Log::info("default");
  }
}

void DataViewController::didReceiveHealthData(const std::vector<healthKitDataModel>& records) {
  if (!records.empty()) return uploadHealthData(records);
  dataTableView->setUserInteractionEnabled(true);
  // Nothing to send is said, then the health sources open, where access can be granted.
  std::weak_ptr<DataViewController> weak = sharedAs<DataViewController>();
  showAlertWithAction(nothingToSyncText, "", "OK", [weak] {
    if (auto self = weak.lock()) self->openHealthSources();
  });
}

void DataViewController::healthSyncDidFail(const std::string& message) {
  restoreDataTable();
  showAlert(message, "", "Ok");
}

void DataViewController::openHealthSources() {
  auto& application = platform::UIApplication::shared();
  if (application.canOpenURL(healthSourcesURL)) application.open(healthSourcesURL);
}

void DataViewController::uploadHealthData(const std::vector<healthKitDataModel>& records) {
  if (isAPICalledHK) return restoreDataTable();
  isAPICalledHK = true;
  auto screen = sharedAs<DataViewController>();
  if (refuseWhenOffline(screen, {})) {
    isAPICalledHK = false;
    return restoreDataTable();
  }
  platform::Log::info("Uploading health data of " + std::to_string(records.size()) + " days");
  submission = ThingKeys::of({"appleHealth/saveAppleHeathAndSleepData"});
  ThingKeys::nameWhileInDoubt(submission, UnsentThing("health data"));
  requestForScreen<DataViewController, BulkHealthModel>(
      screen, httpStart(healthUploadRequest(records, zoredaZovUzerevovSerivce->recordsZone(), submission->key())),
      &decodeHealthUploadReply,
      [](DataViewController& self, BulkHealthModel reply) {
        self.endUpload();
        const auto& data = reply.data;
        if (data && data->isSuccess.value_or(false)) return showAlert("Success", "Data Saved Successfully", "Ok");
        showAlert("Failed", data ? data->responseMessage.value_or("Something went wrong") : "Something went wrong",
                  "Ok");
      },
      [records](DataViewController& self, const RequestFailure& failure) {
        // A refusal is told as the reply's own refusal is, in the back end's words.
        if (failure.stated) {
          self.endUpload();
          return showAlert("Failed", failure.text, "Ok");
        }
        self.readBackUpload(records);
      },
      {.offlineTitle = std::nullopt, .submission = submission});
}

// The upload got no reply it could read: the days the back end lists tell whether it holds every
// day as sent, before a word is said.
void DataViewController::readBackUpload(const std::vector<healthKitDataModel>& records) {
  const auto participant = storedParticipant();
  if (!participant) {
    endUpload();
    return showAlert(UnsentThing("health data", std::nullopt, SendOutcome::maybeSaved).inDoubt(), inDoubtMessage,
                     "Ok");
  }
  readBackBeforeLost<DataViewController, DataModel>(
      sharedAs<DataViewController>(),
      {.read = routerStart(WebApiType::GetAppleHeathInfo(participant->userId, participant->studyId), RouterSend::data),
       .decode = &DataViewModel::decodeAppleHealthInfo,
       .shows = [records](DataViewController&, const DataModel& held) { return uploadHeldThere(records, held); }},
      [](DataViewController& self, ReadBack outcome) {
        self.endUpload();
        if (outcome == ReadBack::stored) {
          self.submission->succeeded();
          return showAlert("Success", "Data Saved Successfully", "Ok");
        }
        if (outcome == ReadBack::absent) {
          // Nothing of it there: the next Sync Data is a new upload.
          self.submission->replacedAfterShownMissing();
          return showAlert(UnsentThing("health data").notice(), notSavedText, "Ok");
        }
        // The next Sync Data reads the days held first, as every sync does.
        showAlert(UnsentThing("health data", std::nullopt, SendOutcome::maybeSaved).inDoubt(), inDoubtMessage, "Ok");
      });
}

void DataViewController::endUpload() {
  isAPICalledHK = false;
  restoreDataTable();
}

void DataViewController::restoreDataTable() {
  dataTableView->setUserInteractionEnabled(true);
  while (!platform::ProgressHUD::allHUDs(*view()).empty()) hideLoader(view());
  if (auto top = topMostViewControllerOfKeyWindow(); top && top->view() != view()) hideLoader(top->view());
}

void DataViewController::openSideMenu() { presentSideMenu(*this, sharedAs<DataViewController>()); }

void DataViewController::openNotifications() { openNotificationsFromTabs(*this); }

}  // namespace app
