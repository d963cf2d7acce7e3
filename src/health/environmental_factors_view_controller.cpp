#include "src/health/environmental_factors_view_controller.h"

#include "platform/foundation/date_formatter.h"
#include "platform/foundation/log.h"
#include "platform/foundation/user_defaults.h"
#include "platform/net/http_client.h"
#include "platform/ui/nib.h"
#include "src/base/app_config.h"
#include "src/base/loading_indicator.h"
#include "src/base/palette.h"
#include "src/base/session_store.h"
#include "src/network/records/environment_factor_data.h"
#include "src/health/environmental_factors_table_view_cell.h"
#include "src/network/base_url.h"
#include "src/network/data_view_model.h"
#include "src/network/router.h"

namespace app {

using platform::CGRect;

void EnvironmentalFactorsViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  bar = ChartScreenBar::build(*root, "Environmental Factors");
  mEnvironmentalFactorsTableView = std::make_shared<platform::UITableView>(CGRect{0, 120, 390, 660});
  mEnvironmentalFactorsTableView->setAccessibilityIdentifier("mEnvironmentalFactorsTableView");
  root->addSubview(mEnvironmentalFactorsTableView);
}

void EnvironmentalFactorsViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  view()->setBackgroundColor(appOffWhite());
  auto self = sharedAs<EnvironmentalFactorsViewController>();
  bar.backButton->addTarget(self, &EnvironmentalFactorsViewController::backAction,
                            platform::UIControlEventTouchUpInside);
  bar.bellButton->addTarget(self, &EnvironmentalFactorsViewController::openNotifications,
                            platform::UIControlEventTouchUpInside);
  EnvironmentalFactorsTableViewCell::registerNib();
  auto& table = *mEnvironmentalFactorsTableView;
  table.registerNib(platform::UINib::named(EnvironmentalFactorsTableViewCell::identifier),
                    EnvironmentalFactorsTableViewCell::identifier);
  table.separatorStyle = platform::UITableView::SeparatorStyle::none;
  table.setBackgroundColor(appOffWhite());
  table.setDataSource(self);
  table.setDelegate(self);
  locManager = platform::CLLocationManager::make();
  locManager->setDelegate(self);
  locManager->requestWhenInUseAuthorization();
}

void EnvironmentalFactorsViewController::locationManagerDidChangeAuthorization(platform::CLLocationManager& manager) {
  const auto status = manager.authorizationStatus();
  if (status != platform::CLAuthorizationStatus::authorizedAlways &&
      status != platform::CLAuthorizationStatus::authorizedWhenInUse) {
    return platform::Log::info("Location permission not authorised!!!");
  }
  currentLocation = manager.location();
  fetchLocationKey();
}

void EnvironmentalFactorsViewController::fetchLocationKey() {
  if (!currentLocation) return platform::Log::info("No known position to look the weather up for");
  const auto& coordinate = currentLocation->coordinate;
  requestWeather("locations/v1/cities/geoposition/search",
                 "&q=" + coordinateText(coordinate.latitude) + "," + coordinateText(coordinate.longitude),
                 &EnvironmentalFactorsViewController::handleLocationKey);
}

void EnvironmentalFactorsViewController::handleLocationKey(const nlohmann::json& reply) {
  if (!reply.is_object() || !reply.contains("Key")) return;
  locationKey = jsonTextForm(reply["Key"]);
  fetchDailyForecast();
}

void EnvironmentalFactorsViewController::fetchDailyForecast() {
  if (locationKey.empty()) return;
  requestWeather("forecasts/v1/daily/1day/" + locationKey, "&details=true",
                 &EnvironmentalFactorsViewController::handleForecast);
}

void EnvironmentalFactorsViewController::requestWeather(
    const std::string& path, const std::string& query,
    void (EnvironmentalFactorsViewController::*next)(const nlohmann::json&)) {
  const auto& config = AppConfig::shared();
  // The key and the position travel in the address, so only over https (or to this machine).
  const auto address = urlByAppendingPathComponent(config.weatherBaseURL, path);
  if (!address || config.weatherAPIKey.empty()) {
    return platform::Log::warning("The weather service is not set up; no weather request is sent");
  }
  showLoader(view());
  std::weak_ptr<EnvironmentalFactorsViewController> weak = sharedAs<EnvironmentalFactorsViewController>();
  platform::HTTPClient::shared().send(
      platform::URLRequest(*address + "?apikey=" + config.weatherAPIKey + query), [weak, next](platform::HTTPReply reply) {
        auto self = weak.lock();
        if (!self) return;
        hideLoader(self->view());
        if (!reply.data) return;
        const auto parsed = nlohmann::json::parse(reply.data->begin(), reply.data->end(), nullptr, false);
        if ((!parsed.is_object() && !parsed.is_array()) || parsed.empty()) return;
        ((*self).*next)(parsed);
      });
}

void EnvironmentalFactorsViewController::handleForecast(const nlohmann::json& reply) {
  const auto forecast = readForecast(reply);
  if (!forecast) return;
  for (const auto& [title, value] : forecast->rows) {
    auto row = std::find_if(showingArray.begin(), showingArray.end(), [&](const auto& r) { return r.first == title; });
    if (row != showingArray.end()) {
      row->second = value;
    } else {
      showingArray.emplace_back(title, value);
    }
  }
  saveEnvironmentFactors(*forecast);
  mEnvironmentalFactorsTableView->reloadData();
}

void EnvironmentalFactorsViewController::saveEnvironmentFactors(const EnvironmentForecast& forecast) {
  auto& defaults = platform::UserDefaults::standard();
  const auto patientId = defaults.stringForKey(SessionKey::userId);
  const auto studyId = defaults.stringForKey(SessionKey::studySelected);
  // A record without its participant or study is of no use to the study; one per opening.
  if (recordSaved_ || !patientId || !studyId || patientId->empty() || studyId->empty()) return;
  recordSaved_ = true;
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setDateFormat("MM/dd/yyyy");
  TextParameters body;
  for (auto& [key, value] : environmentRecord(forecast, *patientId, *studyId, formatter.string(platform::Date::now()))) {
    body[key] = value;
  }
  Router().requestJSON(WebApiType::SaveEnvironmenFactors(body),
                       [](ReplyBody replyBody, ReplyResponse response, ReplyFailure failure) {
                         DataViewModel::decodeEnvironmentFactors(
                             replyBody, response, failure,
                             [](std::optional<EnvironmentFactorData>, std::optional<FailureModel>,
                                std::optional<std::string> error) {
                               if (error) platform::Log::warning("Environment record not saved: " + *error);
                             });
                       });
}

int EnvironmentalFactorsViewController::numberOfSections(platform::UITableView&) {
  return static_cast<int>(showingArray.size());
}

int EnvironmentalFactorsViewController::numberOfRowsInSection(platform::UITableView&, int) { return 1; }

std::shared_ptr<platform::UITableViewCell> EnvironmentalFactorsViewController::cellForRowAt(
    platform::UITableView& table, platform::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<EnvironmentalFactorsTableViewCell>(
      table.dequeueReusableCell(EnvironmentalFactorsTableViewCell::identifier));
  const auto section = static_cast<std::size_t>(indexPath.section);
  if (!cell || section >= showingArray.size()) return std::make_shared<platform::UITableViewCell>();
  cell->mTitle->setText(showingArray[section].first);
  cell->mValue->setText(showingArray[section].second);
  cell->mBackView->layer()->cornerRadius = 10;
  cell->mBackView->setClipsToBounds(true);
  return cell;
}

platform::CGFloat EnvironmentalFactorsViewController::heightForRowAt(platform::UITableView&, platform::IndexPath) {
  return 64;
}

}  // namespace app
