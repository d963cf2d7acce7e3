#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/location/location_manager.h"
#include "platform/net/http_reply.h"
#include "platform/ui/label.h"
#include "platform/ui/tables/table_view.h"
#include "platform/ui/view_controller.h"
#include "src/health/chart_screen_bar.h"
#include "src/health/environment_forecast.h"
#include "src/network/idempotency_key.h"
#include "src/base/unsent_words.h"

namespace app {

// The weather and allergen levels at the phone's last known position, looked up at the weather
// service (a location key, then the day's forecast) and saved once per opening to the back end.
class EnvironmentalFactorsViewController : public platform::UIViewController,
                                           public platform::UITableViewDataSource,
                                           public platform::UITableViewDelegate,
                                           public platform::CLLocationManagerDelegate,
                                           public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;

  void locationManagerDidChangeAuthorization(platform::CLLocationManager& manager) override;
  void fetchLocationKey();
  void fetchDailyForecast();
  void backAction() { popScreen(*this); }
  void openNotifications() { openNotificationsFromTabs(*this); }

  int numberOfSections(platform::UITableView& table) override;
  int numberOfRowsInSection(platform::UITableView& table, int section) override;
  std::shared_ptr<platform::UITableViewCell> cellForRowAt(platform::UITableView& table,
                                                          platform::IndexPath indexPath) override;
  platform::CGFloat heightForRowAt(platform::UITableView& table, platform::IndexPath indexPath) override;

  ChartScreenBar bar;
  std::shared_ptr<platform::UITableView> mEnvironmentalFactorsTableView;
  // Says why the screen has no rows: no weather service, no location access or position, or a
  // failed lookup.
  std::shared_ptr<platform::UILabel> noDataFoundLbl;
  std::shared_ptr<platform::CLLocationManager> locManager;
  std::optional<platform::CLLocation> currentLocation;
  std::string locationKey;
  // Row titles and values, kept across lookups of one opening; a later reply replaces a value.
  std::vector<std::pair<std::string, std::string>> showingArray;

  // What one Submit records, named for the back end until a reply accepts it.
  std::shared_ptr<SubmissionKey> submission = std::make_shared<SubmissionKey>();

 private:
  // Sends a GET to the weather service; the reply's JSON, when it is a non-empty object or
  // array, goes to `next`.
  void requestWeather(const std::string& path, const std::string& query,
                      void (EnvironmentalFactorsViewController::*next)(const nlohmann::json&));
  void handleLocationKey(const nlohmann::json& reply);
  void handleForecast(const nlohmann::json& reply);
  void saveEnvironmentFactors(const EnvironmentForecast& forecast);
  void explainEmptyScreen(const std::string& reason);
  bool recordSaved_ = false;
};

}  // namespace app
