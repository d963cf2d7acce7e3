/*
 * Shows the weather at the phone's position through a chain of steps, each started by the answer
 * to the one before. The authorization callback reads the position, a first request turns it into
 * a location key, and a second asks for the one-day forecast under that key. handleForecast merges
 * that reply into showingArray, from which the table methods draw, and passes it on to be saved.
 * Refused access, a missing position or a failed lookup ends the chain in explainEmptyScreen.
 */
#include "src/health/environmental_factors_view_controller.h"

#include "platform/foundation/coding/json_serialization.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/log.h"
#include "platform/ui/nib.h"
#include "src/base/app_config.h"
#include "src/components/screen_request.h"
#include "src/network/http_start.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/session_store.h"
#include "src/network/records/environment_factor_data.h"
#include "src/health/environmental_factors_table_view_cell.h"
#include "src/network/base_url.h"
#include "src/network/data_view_model.h"

namespace app {

using platform::CGRect;

namespace {

constexpr const char* kWeatherNotSetUp = "Weather data is not available: no weather service is set up.";
constexpr const char* kLocationRefused = "Allow location access in Settings to see the weather where you are.";
constexpr const char* kNoPosition = "Your position is not known yet, so the weather cannot be looked up.";
constexpr const char* kLookupFailed = "The weather could not be looked up. Please try again later.";

// A weather reply is a JSON object or array with something in it.
void decodeWeatherReply(const ReplyBody& body, const ReplyResponse&, const ReplyFailure& failure,
                        const ModelCallback<nlohmann::json>& callback) {
  if (!body) return callback(std::nullopt, std::nullopt, failure ? failure->localizedDescription() : kLookupFailed);
  auto parsed = platform::JSONSerialization::jsonObject(*body);
  // An empty object or array counts as a failed lookup, and so does a bare number or text, so the
  // handlers get a reply with at least one element. It may still be an array, which they have to
  // check for themselves.
  if (!parsed || (!parsed.value().is_object() && !parsed.value().is_array()) || parsed.value().empty()) {
    return callback(std::nullopt, std::nullopt, kLookupFailed);
  }
  callback(std::move(parsed).value(), std::nullopt, std::nullopt);
}

}  // namespace

void EnvironmentalFactorsViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  setView(root);
  bar = ChartScreenBar::build(*root, "Environmental Factors");
  mEnvironmentalFactorsTableView = std::make_shared<platform::UITableView>(CGRect{0, 120, 390, 660});
  mEnvironmentalFactorsTableView->setAccessibilityIdentifier("mEnvironmentalFactorsTableView");
  root->addSubview(mEnvironmentalFactorsTableView);
  // The label starts empty and hidden, since there is no reason to give until a step of the lookup
  // has ended. Zero lines means no limit, so a long reason wraps.
  noDataFoundLbl = makeLabel(CGRect{20, 380, 350, 88}, "", "noDataFoundLbl");
  noDataFoundLbl->setNumberOfLines(0);
  noDataFoundLbl->setTextAlignment(platform::NSTextAlignment::center);
  noDataFoundLbl->setTextColor(appNavy());
  noDataFoundLbl->setHidden(true);
  root->addSubview(noDataFoundLbl);
}

void EnvironmentalFactorsViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  view()->setBackgroundColor(appOffWhite());
  auto self = sharedAs<EnvironmentalFactorsViewController>();
  bar.backButton->addTarget(self, &EnvironmentalFactorsViewController::backAction,
                            platform::UIControlEventTouchUpInside);
  bar.bellButton->addTarget(self, &EnvironmentalFactorsViewController::openNotifications,
                            platform::UIControlEventTouchUpInside);
  // Puts the factory under the identifier before UINib::named asks for that name; cellForRowAt
  // dequeues with the same one.
  EnvironmentalFactorsTableViewCell::registerNib();
  auto& table = *mEnvironmentalFactorsTableView;
  table.registerNib(platform::UINib::named(EnvironmentalFactorsTableViewCell::identifier),
                    EnvironmentalFactorsTableViewCell::identifier);
  table.separatorStyle = platform::UITableView::SeparatorStyle::none;
  table.setBackgroundColor(appOffWhite());
  table.setDataSource(self);
  table.setDelegate(self);
  locManager = platform::CLLocationManager::make();
  // The delegate is set before the request so that the answer reaches
  // locationManagerDidChangeAuthorization. That callback starts the lookup; nothing in viewDidLoad
  // asks for the weather itself.
  locManager->setDelegate(self);
  locManager->requestWhenInUseAuthorization();
}

// Each call that finds access granted starts a lookup, so one opening can run several.
// handleForecast merges their rows by title, and recordSaved_ keeps them to one saved record.
void EnvironmentalFactorsViewController::locationManagerDidChangeAuthorization(platform::CLLocationManager& manager) {
  const auto status = manager.authorizationStatus();
  if (status != platform::CLAuthorizationStatus::authorizedAlways &&
      status != platform::CLAuthorizationStatus::authorizedWhenInUse) {
    platform::Log::info("Location permission not authorised!!!");
    return explainEmptyScreen(kLocationRefused);
  }
  // Takes the position the manager already holds and asks for no new one, so it can be none;
  // fetchLocationKey checks for that.
  currentLocation = manager.location();
  fetchLocationKey();
}

void EnvironmentalFactorsViewController::fetchLocationKey() {
  if (!currentLocation) {
    platform::Log::info("No known position to look the weather up for");
    return explainEmptyScreen(kNoPosition);
  }
  const auto& coordinate = currentLocation->coordinate;
  // Latitude 52 and longitude 4.5 give "&q=52.0,4.5". The query starts with "&" because
  // requestWeather writes the apikey parameter in front of it.
  requestWeather("locations/v1/cities/geoposition/search",
                 "&q=" + coordinateText(coordinate.latitude) + "," + coordinateText(coordinate.longitude),
                 &EnvironmentalFactorsViewController::handleLocationKey);
}

void EnvironmentalFactorsViewController::handleLocationKey(const nlohmann::json& reply) {
  // The decoder lets arrays through, so the object is checked here. The test for "Key" has to come
  // before reply["Key"], because reading an absent member of a const json value is undefined
  // behaviour.
  if (!reply.is_object() || !reply.contains("Key")) return explainEmptyScreen(kLookupFailed);
  locationKey = jsonTextForm(reply["Key"]);
  fetchDailyForecast();
}

void EnvironmentalFactorsViewController::fetchDailyForecast() {
  // jsonTextForm turns null into the empty text, so a null "Key" passes handleLocationKey and
  // stops here; otherwise the request would go out with no key at the end of its path.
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
  // Address and key are both checked before a request is built. Either one missing gives the same
  // text on the screen, and the log tells which it was.
  if (!address) {
    platform::Log::warning("The weather address is neither https nor on this machine; no weather request is sent");
    return explainEmptyScreen(kWeatherNotSetUp);
  }
  if (config.weatherAPIKey.empty()) {
    platform::Log::warning("The weather service has no key; no weather request is sent");
    return explainEmptyScreen(kWeatherNotSetUp);
  }
  // `next` is a pointer to a member, called on the controller that the callback is given, so the
  // closure captures nothing of this screen. The failure callback ignores the decoder's text and
  // shows kLookupFailed whatever went wrong.
  requestForScreen<EnvironmentalFactorsViewController, nlohmann::json>(
      sharedAs<EnvironmentalFactorsViewController>(),
      httpStart(platform::URLRequest(*address + "?apikey=" + config.weatherAPIKey + query)), &decodeWeatherReply,
      [next](EnvironmentalFactorsViewController& self, nlohmann::json reply) { (self.*next)(reply); },
      [](EnvironmentalFactorsViewController& self, const RequestFailure&) { self.explainEmptyScreen(kLookupFailed); },
      {.offlineTitle = std::nullopt});
}

// Merges by title: a known title keeps its place and takes the new value, a new one goes to the
// end, and one the reply lacks stays as it was. Rows A=1, B=2 and a reply of B=3, C=4 give A=1,
// B=3, C=4. A title that occurs twice in a reply makes one row with the later value.
void EnvironmentalFactorsViewController::handleForecast(const nlohmann::json& reply) {
  const auto forecast = readForecast(reply);
  if (!forecast) return explainEmptyScreen(kLookupFailed);
  for (const auto& [title, value] : forecast->rows) {
    auto row = std::find_if(showingArray.begin(), showingArray.end(), [&](const auto& r) { return r.first == title; });
    if (row != showingArray.end()) {
      row->second = value;
    } else {
      showingArray.emplace_back(title, value);
    }
  }
  // Saves from the reply and not from showingArray, so the record takes in no values left from an
  // earlier lookup.
  saveEnvironmentFactors(*forecast);
  // Takes away the reason an earlier failed attempt may have left, now that there are rows.
  noDataFoundLbl->setHidden(!showingArray.empty());
  mEnvironmentalFactorsTableView->reloadData();
}

// Rows already shown outrank a later failure: if a second lookup fails, the table stays as it is
// and the reason is dropped.
void EnvironmentalFactorsViewController::explainEmptyScreen(const std::string& reason) {
  if (!showingArray.empty()) return;
  noDataFoundLbl->setText(reason);
  noDataFoundLbl->setHidden(false);
}

void EnvironmentalFactorsViewController::saveEnvironmentFactors(const EnvironmentForecast& forecast) {
  const auto patientId = Stored::userId.value();
  const auto studyId = Stored::studySelected.value();
  // A record without its participant or study is of no use to the study; one per opening.
  if (recordSaved_ || !patientId || !studyId || patientId->empty() || studyId->empty()) return;
  // Set when the record is sent and not when it is accepted, so a second forecast arriving in
  // between sends nothing. The return above leaves it false, so a later forecast can still be
  // saved once the participant and study are known.
  recordSaved_ = true;
  platform::DateFormatter formatter;
  // The fixed locale keeps the written form the same whatever region the phone is set to: the
  // fourth of March begins with 03/04.
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setDateFormat("MM/dd/yyyy");
  TextParameters body;
  for (auto& [key, value] : environmentRecord(forecast, *patientId, *studyId, formatter.string(platform::Date::now()))) {
    body[key] = value;
  }
  // Sent quietly: the participant only reads the weather.
  requestForScreen(
      sharedAs<EnvironmentalFactorsViewController>(), WebApiType::SaveEnvironmenFactors(body),
      &DataViewModel::decodeEnvironmentFactors, [](EnvironmentalFactorsViewController&, EnvironmentFactorData) {},
      [](EnvironmentalFactorsViewController&, const RequestFailure& failure) {
        platform::Log::warning("Environment record not saved: " + failure.text);
      },
      {.offlineTitle = std::nullopt, .loaderLabel = std::nullopt, .submission = submission});
}

// Each entry is a section of its own with a single row, so the section number is the index into
// showingArray.
int EnvironmentalFactorsViewController::numberOfSections(platform::UITableView&) {
  return static_cast<int>(showingArray.size());
}

int EnvironmentalFactorsViewController::numberOfRowsInSection(platform::UITableView&, int) { return 1; }

std::shared_ptr<platform::UITableViewCell> EnvironmentalFactorsViewController::cellForRowAt(
    platform::UITableView& table, platform::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<EnvironmentalFactorsTableViewCell>(
      table.dequeueReusableCell(EnvironmentalFactorsTableViewCell::identifier));
  const auto section = static_cast<std::size_t>(indexPath.section);
  // The cast gives null for a missing cell or one of another type. A plain cell then stands in, as
  // it does for a section past the end of showingArray.
  if (!cell || section >= showingArray.size()) return std::make_shared<platform::UITableViewCell>();
  cell->mTitle->setText(showingArray[section].first);
  cell->mValue->setText(showingArray[section].second);
  // The factory in registerNib sets neither the radius nor the clipping, so they are set here on
  // each use.
  cell->mBackView->layer()->cornerRadius = 10;
  cell->mBackView->setClipsToBounds(true);
  return cell;
}

platform::CGFloat EnvironmentalFactorsViewController::heightForRowAt(platform::UITableView&, platform::IndexPath) {
  // The cell insets its card by 6 above and below, so a content view of 64 leaves a card 52 high.
  return 64;
}

}  // namespace app
