#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/tables/table_view.h"
#include "src/app/base_view_controller.h"
#include "src/app/side_bar_view_controller.h"
#include "src/health/health_kit_data_model.h"
#include "src/health/data_screen_header.h"
#include "src/health/zoreda_zov_uzerevov_service.h"
#include "src/network/idempotency_key.h"
#include "src/base/unsent_words.h"

namespace app {

// The data tab: the header, and the rows that open the activity charts, the sleep chart and the
// environmental factors, and that sync the last thirty days of health data on demand.
class DataViewController : public BaseViewController,
                           public platform::UITableViewDataSource,
                           public platform::UITableViewDelegate,
                           public HealthKitDataDelegate,
                           public SideBarViewControllerDelegate,
                           public HoldsNoParticipantWords {
 public:
  static constexpr const char* healthSourcesURL = "App-prefs:HEALTH&path=SOURCES";
  // Told when "Sync Data" finds nothing to send.
  static constexpr const char* nothingToSyncText =
      "There is no health data from the last 30 days to sync. Allow access to your health data to share it.";

  void loadView() override;
  void viewDidLoad() override;

  virtual void setUpHeader();
  virtual void uploadHealthData(const std::vector<healthKitDataModel>& records);
  virtual void openSideMenu();
  virtual void openNotifications();
  virtual void requestHealthAuthorization();

  void didReceiveHealthData(const std::vector<healthKitDataModel>& records) override;
  void healthSyncDidFail(const std::string& message) override;
  void didSelectSideMenuItem(const std::optional<std::string>& row) override {
    BaseViewController::didSelectSideMenuItem(row);
  }

  int numberOfSections(platform::UITableView& table) override;
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;
  void didSelectRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  std::shared_ptr<ZoredaZovUzerevovService> zoredaZovUzerevovSerivce = std::make_shared<ZoredaZovUzerevovService>();
  DataScreenHeader header;
  std::shared_ptr<platform::UITableView> dataTableView;
  bool isAPICalledHK = false;
  const std::vector<std::string> dataArray{"Physical Activity", "Sleep Measures", "Environmental Factors", "Sync Data",
                                           "Lab Results"};
  const std::vector<std::string> dataImagesArray{"physical-activity", "sleep", "environment", "sync", "lab"};

  // What one Sync Data records, named for the back end until a reply accepts it; none before the
  // first. Kept across a restart, so one the program ended with in doubt is named at the next start.
  std::shared_ptr<SubmissionKey> submission;

 private:
  void endUpload();
  // After an upload whose reply was lost: reads the days held and tells saved only where every
  // day sent is held as sent, not saved where none of them is, and otherwise (or with no read)
  // that the health data may have been saved.
  void readBackUpload(const std::vector<healthKitDataModel>& records);
  // The table works again and no loading indicator stays up.
  void restoreDataTable();
  void openHealthSources();
};

}  // namespace app
