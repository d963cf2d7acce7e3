/*
 * Tests the environment screen from the location permission to the saved record. A granted
 * permission and a known position start a lookup of the place, whose key leads to the forecast;
 * the forecast fills the rows and is then saved once per opening for the selected study. Where a
 * step cannot go on, the screen stays empty and a label says why. Location services and the app's
 * configuration are shared objects, so each test sets them before it opens the screen.
 */
#include "src/health/environmental_factors_view_controller.h"

#include "platform/location/location_manager.h"
#include "platform/ui/packages/progress_hud.h"
#include "platform/ui/rendering/snapshot.h"
#include "src/health/environmental_factors_table_view_cell.h"
#include "tests/src/health/health_screen_test.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using platform::CLAuthorizationStatus;
using platform::LocationServices;
using testing_support::ScriptedReply;

// Made of letters and digits, which a query carries unescaped, so the expected targets can be
// built by joining text.
constexpr const char* weatherKey = "Tb8mWq3Lx7RzNd2Hv5YcKf9Jp4Gs1Me6";
// The forecast mixes the cases the rows must handle: a whole and a fractional temperature, a
// pollen value with a fraction, two names that differ only in case, and a value that is text.
constexpr const char* forecast = R"({"DailyForecasts":[{"Temperature":{"Minimum":{"Value":45.0,"Unit":"F"},
  "Maximum":{"Value":60.5,"Unit":"F"}},"UVIndex":3,"AirAndPollen":[{"Name":"AirQuality","Value":41,"Category":"Good"},
  {"Name":"Grass","Value":12.9},{"Name":"grass","Value":7},{"Name":"Tree","Value":"high"}]}]})";

// Fixture that sends both the weather lookups and the saves to the one test server, so a single
// request list shows the whole chain in order.
class EnvironmentScreenTest : public HealthScreenTest {
 protected:
  void SetUp() override {
    HealthScreenTest::SetUp();
    // Location services outlive a test, so they are reset here and again in TearDown, and a
    // refused permission cannot reach the next test.
    LocationServices::shared().reset();
    LocationServices::shared().lastLocation = platform::CLLocation{{47.5, -122.0}};
    AppConfig::shared().weatherBaseURL = backEnd.server.baseURL() + "weather/";
    AppConfig::shared().weatherAPIKey = weatherKey;
    backEnd.server.reply("GET", "/weather/locations/v1/cities/geoposition/search",
                         ScriptedReply(200, R"({"Key":"349727","LocalizedName":"Seattle"})"));
    backEnd.server.reply("GET", "/weather/forecasts/v1/daily/1day/349727", ScriptedReply(200, forecast));
    backEnd.reply("POST", "environmentFactor/saveEnvironmentFactors", ScriptedReply(200, R"({"data":"saved"})"));
  }
  void TearDown() override {
    LocationServices::shared().reset();
    HealthScreenTest::TearDown();
  }
  std::shared_ptr<EnvironmentalFactorsViewController> open() {
    auto screen = showScene<EnvironmentalFactorsViewController>("EnvironmentalFactorsViewController");
    awaitRequests(screen);
    return screen;
  }
  // Waits until the screen has come to rest. The loader may be absent for a moment before a
  // request begins, so it is looked for three times with a short run of the main loop between.
  void awaitRequests(const std::shared_ptr<EnvironmentalFactorsViewController>& screen) {
    for (int turn = 0; turn < 3; ++turn) {
      EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return platform::ProgressHUD::allHUDs(*screen->view()).empty(); }));
      platform::RunLoop::main().runFor(0.05);
    }
    // Gives the save up to a second, and stops early when there are no rows, as nothing is saved
    // then. The result is not checked on purpose: with rows but no study selected, no save comes
    // and the wait simply runs out.
    testing_support::waitOnMainLoop([&] { return saves().size() >= 1 || screen->showingArray.empty(); }, 1);
    settle();
  }
  // The weather lookups are GET requests, so a POST on this server counts as a save.
  std::vector<testing_support::ReceivedRequest> saves() const {
    std::vector<testing_support::ReceivedRequest> found;
    for (const auto& request : backEnd.requests()) {
      if (request.method == "POST") found.push_back(request);
    }
    return found;
  }
  std::vector<testing_support::ReceivedRequest> weatherRequests() const {
    std::vector<testing_support::ReceivedRequest> found;
    for (const auto& request : backEnd.requests()) {
      if (request.path.starts_with("/weather/")) found.push_back(request);
    }
    return found;
  }
};

TEST_F(EnvironmentScreenTest, ShowsTheForecastAndSavesOneRecord) {
  auto screen = open();
  const auto weather = weatherRequests();
  ASSERT_EQ(weather.size(), 2u);
  EXPECT_EQ(weather[0].target,
            std::string("/weather/locations/v1/cities/geoposition/search?apikey=") + weatherKey + "&q=47.5,-122.0");
  // The Key from the first reply, 349727, becomes part of the second request's path, so the
  // forecast cannot be asked for before the place is known.
  EXPECT_EQ(weather[1].target, std::string("/weather/forecasts/v1/daily/1day/349727?apikey=") + weatherKey + "&details=true");

  // Temperatures keep their fraction, so 60.5 stays while 45.0 shows as 45. Pollen values are cut
  // to whole numbers, 12.9 to 12, and text such as "high" becomes 0.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"Temperature", "45 F to 60.5 F"}, {"UVIndex", "3"}, {"AirQuality", "41"},
      {"Grass", "12"}, {"grass", "7"}, {"Tree", "0"}};
  EXPECT_EQ(screen->showingArray, rows);
  auto cell = std::dynamic_pointer_cast<EnvironmentalFactorsTableViewCell>(
      screen->mEnvironmentalFactorsTableView->cellForRow({1, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->mValue->text(), "3") << "the UV value shows";

  const auto saved = saves();
  ASSERT_EQ(saved.size(), 1u);
  // The record has one grass member for the forecast's two, and the later value, 7, is the one it
  // carries. Mold and ragweed are not in the forecast and go as empty text.
  const nlohmann::json expected = {{"patientId", "5307"}, {"studyId", "2"}, {"date", "03/08/2024"},
                                   {"dateTime", "0"}, {"minTemp", "45F"}, {"maxTemp", "60.5F"},
                                   {"uvIndex", ""}, {"airQuality", "41"}, {"grass", "7"},
                                   {"mold", ""}, {"ragweed", ""}, {"tree", "0"}};
  EXPECT_EQ(*saved[0].json, expected);
}

TEST_F(EnvironmentScreenTest, WaitsForPermissionAndSavesOncePerOpening) {
  // The screen is opened with the permission refused, so the lookups can start only from the later
  // change of status.
  LocationServices::shared().answerWhenAsked = CLAuthorizationStatus::denied;
  auto screen = open();
  EXPECT_TRUE(backEnd.requests().empty());
  EXPECT_TRUE(loggedLineContaining("Location permission not authorised!!!"));

  LocationServices::shared().changeStatus(CLAuthorizationStatus::authorizedWhenInUse);
  awaitRequests(screen);
  LocationServices::shared().changeStatus(CLAuthorizationStatus::authorizedAlways);
  awaitRequests(screen);
  // Two granted callbacks with two lookups each make four weather requests. The single save shows
  // that the screen remembers it has already saved.
  EXPECT_EQ(weatherRequests().size(), 4u) << "each granted callback looks the weather up again";
  EXPECT_EQ(saves().size(), 1u);
}

TEST_F(EnvironmentScreenTest, NothingIsSentInClearWithoutAKeyOrPositionAndNoRecordWithoutAStudy) {
  AppConfig::shared().weatherBaseURL = "http://weather.example.org/";
  open();
  EXPECT_TRUE(backEnd.requests().empty());

  AppConfig::shared().weatherBaseURL = backEnd.server.baseURL() + "weather/";
  AppConfig::shared().weatherAPIKey = "";
  // Each step opens a new screen, but the request list carries on from the step before, so an
  // empty list here also covers the earlier steps.
  open();
  EXPECT_TRUE(backEnd.requests().empty());

  AppConfig::shared().weatherAPIKey = weatherKey;
  LocationServices::shared().lastLocation.reset();
  auto screen = open();
  EXPECT_TRUE(backEnd.requests().empty());
  // Without a position no reply will come to take the loader away, so the screen has to remove it
  // itself.
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());

  LocationServices::shared().lastLocation = platform::CLLocation{{47.5, -122.0}};
  // Everything the weather needs is in place again and only the study is gone, so the six rows
  // appear and the save alone is left out.
  platform::UserDefaults::standard().removeObject(SessionKey::studySelected);
  screen = open();
  EXPECT_EQ(screen->showingArray.size(), 6u);
  EXPECT_TRUE(saves().empty());
}

TEST_F(EnvironmentScreenTest, AnEmptyScreenSaysWhy) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* shown;
  };
  // Each case breaks one thing in an arrangement that otherwise works, so the text shown can be
  // traced to that one cause.
  const Case cases[] = {
      {"no weather key", [] { AppConfig::shared().weatherAPIKey = ""; },
       "Weather data is not available: no weather service is set up."},
      {"location refused", [] { LocationServices::shared().answerWhenAsked = CLAuthorizationStatus::denied; },
       "Allow location access in Settings to see the weather where you are."},
      {"no position", [] { LocationServices::shared().lastLocation.reset(); },
       "Your position is not known yet, so the weather cannot be looked up."},
      {"failed lookup",
       [this] {
         backEnd.server.reply("GET", "/weather/locations/v1/cities/geoposition/search", ScriptedReply(500, "{}"));
       },
       "The weather could not be looked up. Please try again later."},
  };
  // Restores whatever a case may have changed: the permission and position, the key, and the reply
  // to the place lookup. A new case that changes something else has to be covered here too.
  const auto arrangeWeather = [this] {
    LocationServices::shared().reset();
    LocationServices::shared().lastLocation = platform::CLLocation{{47.5, -122.0}};
    AppConfig::shared().weatherAPIKey = weatherKey;
    backEnd.server.reply("GET", "/weather/locations/v1/cities/geoposition/search",
                         ScriptedReply(200, R"({"Key":"349727","LocalizedName":"Seattle"})"));
  };
  for (const Case& c : cases) {
    // The working arrangement comes first and the case then breaks its part. The other way round,
    // the restore would undo the case.
    arrangeWeather();
    c.arrange();
    auto screen = open();
    EXPECT_TRUE(screen->showingArray.empty()) << c.name;
    EXPECT_FALSE(screen->noDataFoundLbl->isHidden()) << c.name;
    EXPECT_EQ(screen->noDataFoundLbl->text(), c.shown) << c.name;
    // The name is a char pointer, so it is made a string to compare the text and not the address.
    if (std::string(c.name) == "location refused") {
      EXPECT_TRUE(platform::renderSnapshot(*screen->view(),
                                           testing_support::snapshotPath(dataFolder(), "health-8-environment-refused")));
    }
  }
  // The last case left the lookup failing, so the arrangement is restored once more before the
  // screen is opened with rows.
  arrangeWeather();
  auto shown = open();
  EXPECT_TRUE(shown->noDataFoundLbl->isHidden()) << "rows need no explanation";
}

}  // namespace
}  // namespace app
