// A signed-in participant walks the data tab through the program's script host, with a week of
// activity and sleep in the health stand-in and the test back end answering; each step's screen
// is kept as a picture.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/device.h"
#include "platform/foundation/user_defaults.h"
#include "platform/health/health_store.h"
#include "platform/location/location_manager.h"
#include "platform/security/keychain.h"
#include "src/base/app_config.h"
#include "src/base/encryption.h"
#include "src/base/scene_views.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/health/health_scenes.h"
#include "tests/src/app/screen_test.h"
#include "tests/support/app_back_end.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using testing::HasSubstr;
using testing_support::ScriptedReply;

class HealthSessionTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    platform::Device device = platform::Device::current();
    device.timeZoneIdentifier = "UTC";
    device.localeIdentifier = "en_US";
    platform::Device::set(device);
    registerHealthScenes();
    registerDouble("Main", "NotificationsViewController");
    auto& defaults = platform::UserDefaults::standard();
    defaults.set(true, SessionKey::loggedIn);
    markEnrolmentFinished();
    defaults.set("Ana Smith", SessionKey::userName);
    defaults.set(std::int64_t{5307}, SessionKey::userId);
    defaults.set("2", SessionKey::studySelected);
    SessionStore::setAccessToken("token-1");
    platform::Keychain::standard().set(Encryption::shared().encrypt("1234"), KeychainItem::appPasscode);
    fillWeek();
    platform::LocationServices::shared().reset();
    platform::LocationServices::shared().lastLocation = platform::CLLocation{{47.61, -122.33}};
    AppConfig::shared().weatherBaseURL = backEnd.server.baseURL() + "weather/";
    AppConfig::shared().weatherAPIKey = "Tb8mWq3Lx7RzNd2Hv5YcKf9Jp4Gs1Me6";
    scriptReplies();
  }
  void TearDown() override {
    platform::HealthStoreContents::shared().reset();
    platform::LocationServices::shared().reset();
    ScreenTest::TearDown();
  }

  // Seven nights and days of walking before today.
  void fillWeek() {
    auto& contents = platform::HealthStoreContents::shared();
    contents.reset();
    const auto calendar = platform::Calendar::current();
    const double today = calendar.startOfDay(platform::Date::now()).timeIntervalSince1970();
    for (int back = 7; back >= 1; --back) {
      const double day = today - back * 86400.0;
      contents.sleep.push_back({platform::Date(day - 3600), platform::Date(day + 7 * 3600), "In Bed"});
      contents.sleep.push_back({platform::Date(day), platform::Date(day + 6.5 * 3600), "Asleep Core"});
      contents.steps.push_back({platform::Date(day + 9 * 3600), platform::Date(day + 10 * 3600), 6000.0 + 250 * back});
      platform::HKActivitySummary summary;
      summary.day = calendar.dateComponents({platform::Calendar::Component::year, platform::Calendar::Component::month,
                                             platform::Calendar::Component::day},
                                            platform::Date(day + 43200));
      summary.activeEnergyBurned = 380;
      summary.appleStandHours = 11;
      summary.appleExerciseTime = 32;
      contents.activitySummaries.push_back(summary);
      dates.push_back(dayText(platform::Date(day + 43200)));
    }
  }
  static std::string dayText(platform::Date date) {
    platform::DateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd");
    return formatter.string(date);
  }
  void scriptReplies() {
    std::string activity = R"({"data":[)", sleep = R"({"data":[)";
    for (std::size_t i = 0; i < dates.size(); ++i) {
      const std::string separator = i ? "," : "";
      activity += separator + R"({"date":")" + dates[i] + R"(","move":"380","lastModifiedDate":"x","lastModifiedBy":"x",
        "exercise":"32","userId":5307,"steps":")" + std::to_string(7750 - 250 * i) +
                  R"(","createdDate":"x","createdBy":"x","id":1,"stand":"11"})";
      sleep += separator + R"({"date":")" + dates[i] + R"(","createdDate":"x","createdBy":"x","lastModifiedDate":"x",
        "lastModifiedBy":"x","time":"480:390","id":1,"userId":5307,"status":"InBed:Asleep"})";
    }
    backEnd.reply("GET", "appleHealth/getPatientAppleHeathInfo/5307/2", ScriptedReply(200, activity + "]}"));
    backEnd.reply("GET", "patientSleep/getPatientSleepInfo/5307/2", ScriptedReply(200, sleep + "]}"));
    backEnd.reply("POST", "appleHealth/saveAppleHeathAndSleepData",
                  ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
    backEnd.server.reply("GET", "/weather/locations/v1/cities/geoposition/search", ScriptedReply(200, R"({"Key":"351409"})"));
    backEnd.server.reply("GET", "/weather/forecasts/v1/daily/1day/351409",
                         ScriptedReply(200, R"({"DailyForecasts":[{"Date":"2024-03-08T07:00:00-08:00",
      "Temperature":{"Minimum":{"Value":41.0,"Unit":"F"},"Maximum":{"Value":55.0,"Unit":"F"}},"UVIndex":2,
      "AirAndPollen":[{"Name":"AirQuality","Value":32},{"Name":"Grass","Value":4},{"Name":"Mold","Value":250},
      {"Name":"Ragweed","Value":0},{"Name":"Tree","Value":95}]}]})"));
    backEnd.reply("POST", "environmentFactor/saveEnvironmentFactors", ScriptedReply(200, R"({"data":"saved"})"));
    backEnd.reply("GET", "patientLabTests/getPatientLabTests",
                  ScriptedReply(200, R"({"data":[{"date":1735560000000,"patientName":"Ana Smith",
      "fileName":"https://lab.example.org/r1.pdf","patientId":5307,"testId":1},
      {"date":1734264000000,"patientName":"Ana Smith","fileName":"https://lab.example.org/r2.pdf","testId":2}]})"));
  }
  std::string picture(const std::string& step) {
    return testing_support::snapshotPath(dataFolder(), "health-" + step).string();
  }

  std::vector<std::string> dates;
};

TEST_F(HealthSessionTest, AWeekOfHealthDataIsChartedUploadedAndTheFactorsAndLabsShown) {
  ASSERT_EQ(runProgram("type #passcodeTextField1 1234\n"
                       "tap Submit\n"
                       "wait-for HomeViewController\n"
                       "tap Data\n"
                       "wait-for Sync Data\n"
                       "snapshot " + picture("1-data-tab") + "\n"
                       "tap Physical Activity\n"
                       "wait-for CATextLayer \"0\"\n"
                       "snapshot " + picture("2-activity") + "\n"
                       "scroll #segmentControl right\n"
                       "tap Stand Hours\n"
                       "wait-for CATextLayer \"12\"\n"
                       "snapshot " + picture("2-stand-hours") + "\n"
                       "tap #backBtn\n"
                       "wait-for Sleep Measures\n"
                       "tap Sleep Measures\n"
                       "wait-for Time (in minutes)\n"
                       "snapshot " + picture("3-sleep") + "\n"
                       "tap #backBtn\n"
                       "wait-for Sync Data\n"
                       "tap Sync Data\n"
                       "wait-for Data Saved Successfully\n"
                       "snapshot " + picture("4-sync") + "\n"
                       "alert Ok\n"
                       "tap Environmental Factors\n"
                       "wait-for 41 F to 55 F\n"
                       "snapshot " + picture("5-environment") + "\n"
                       "tap #backBtn\n"
                       "wait-for Sync Data\n"
                       "tap Lab Results\n"
                       "wait-for Dec-30-2024\n"
                       "snapshot " + picture("6-lab-list") + "\n"
                       "tap Dec-30-2024\n"
                       "wait-for View Attachment\n"
                       "snapshot " + picture("7-lab-detail") + "\n"),
            0)
      << errors.str() << output.str();

  EXPECT_THAT(screenAfter("snapshot " + picture("1-data-tab")), HasSubstr("Sync Data"));
  EXPECT_THAT(screenAfter("snapshot " + picture("1-data-tab")), HasSubstr("Ana Smith"));
  EXPECT_THAT(screenAfter("snapshot " + picture("2-activity")), HasSubstr("PhysicalActivityViewController"));
  EXPECT_THAT(screenAfter("snapshot " + picture("2-stand-hours")), HasSubstr("CATextLayer \"12\""));
  EXPECT_THAT(screenAfter("snapshot " + picture("3-sleep")), HasSubstr("Time (in minutes)"));
  EXPECT_THAT(screenAfter("snapshot " + picture("4-sync")), HasSubstr("Data Saved Successfully"));
  EXPECT_THAT(screenAfter("snapshot " + picture("5-environment")), HasSubstr("41 F to 55 F"));
  EXPECT_THAT(screenAfter("snapshot " + picture("6-lab-list")), HasSubstr("Dec-30-2024"));
  EXPECT_THAT(screenAfter("snapshot " + picture("7-lab-detail")), HasSubstr("View Attachment"));

  std::optional<testing_support::ReceivedRequest> upload;
  for (const auto& request : backEnd.requests()) {
    if (request.path == "/api/appleHealth/saveAppleHeathAndSleepData") upload = request;
  }
  ASSERT_TRUE(upload);
  std::vector<std::string> uploaded;
  for (const auto& day : *upload->json) uploaded.push_back(day["date"]);
  for (const auto& date : dates) EXPECT_THAT(uploaded, testing::Contains(date));
  for (const char* picked : {"1-data-tab", "4-sync", "7-lab-detail"}) {
    EXPECT_TRUE(std::filesystem::exists(picture(picked))) << picked;
  }
}

// The days as a back end that lists them as kept sends them: the third day synced after the
// others, and a week without exercise. The chart draws the days by date, the empty week on its
// zero line under grid values that count up.
TEST_F(HealthSessionTest, ADaySyncedLateIsChartedInItsPlaceAndAWeekWithoutExerciseLiesOnZero) {
  std::vector<std::string> kept = dates;
  std::rotate(kept.begin() + 2, kept.begin() + 3, kept.end());
  std::string activity = R"({"data":[)";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const auto day = std::find(dates.begin(), dates.end(), kept[i]) - dates.begin();
    activity += std::string(i ? "," : "") + R"({"date":")" + kept[i] + R"(","move":"380","lastModifiedDate":"x",
      "lastModifiedBy":"x","exercise":"0","userId":5307,"steps":")" + std::to_string(6000 + 500 * day) +
                R"(","createdDate":"x","createdBy":"x","id":)" + std::to_string(i + 1) + R"(,"stand":"11"})";
  }
  backEnd.reply("GET", "appleHealth/getPatientAppleHeathInfo/5307/2", ScriptedReply(200, activity + "]}"));
  ASSERT_EQ(runProgram("type #passcodeTextField1 1234\n"
                       "tap Submit\n"
                       "wait-for HomeViewController\n"
                       "tap Data\n"
                       "wait-for Sync Data\n"
                       "tap Physical Activity\n"
                       "wait-for CATextLayer \"0\"\n"
                       "snapshot " + picture("8-late-day-in-its-place") + "\n"
                       "tap Duration of Exercise in minutes\n"
                       "wait-for CATextLayer \"4\"\n"
                       "snapshot " + picture("9-week-without-exercise") + "\n"),
            0)
      << errors.str() << output.str();

  // The entry labels ("d MMM") stand in the screen's text in the order they are drawn.
  for (const char* step : {"8-late-day-in-its-place", "9-week-without-exercise"}) {
    const std::string screen = screenAfter("snapshot " + picture(step));
    std::vector<std::size_t> positions;
    for (const auto& date : dates) {
      positions.push_back(screen.find("CATextLayer \"" + std::to_string(std::stoi(date.substr(8))) + " "));
      ASSERT_NE(positions.back(), std::string::npos) << date << "\n" << screen;
    }
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << step << "\n" << screen;
  }
  const std::string empty = screenAfter("snapshot " + picture("9-week-without-exercise"));
  for (const char* value : {"\"1\"", "\"2\"", "\"3\"", "\"4\""}) {
    EXPECT_THAT(empty, HasSubstr(std::string("CATextLayer ") + value)) << "a grid value that counts up";
  }
}

}  // namespace
}  // namespace app
