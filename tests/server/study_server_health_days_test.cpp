// A day of health data is taken up to the latest day a phone anywhere calls tomorrow, and kept
// with the time zone that split it, which the read of the days held tells every phone.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "server/database.h"
#include "server/handlers.h"
#include "server/study_state.h"
#include "tests/server/study_server_repeat_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

constexpr std::int64_t day = 24 * 60 * 60;
constexpr const char* uploadPath = "/api/appleHealth/saveAppleHeathAndSleepData";
constexpr const char* heldPath = "/api/appleHealth/getHealthDaysHeld";

json healthDay(const std::string& date, const std::string& steps, const json& zone = nullptr) {
  json sent{{"date", date}, {"steps", steps}, {"exercise", "0"}, {"move", "0"},
            {"stand", "0"},  {"status", "InBed:Asleep"}, {"time", "0:0"}, {"studyId", "1"}};
  if (!zone.is_null()) sent["timezone"] = zone;
  return sent;
}

class StudyServerHealthDaysTest : public RepeatRuleTest {
 protected:
  void SetUp() override {
    RepeatRuleTest::SetUp();
    signUp();
    enrol();
  }
  void TearDown() override {
    study_server::StudyState::resetClock();
    RepeatRuleTest::TearDown();
  }
  // The server's clock at `secondsIntoDay` past midnight, in UTC, of the day after today.
  std::int64_t clockAt(std::int64_t secondsIntoDay) {
    study_server::StudyState::resetClock();
    const std::int64_t now = std::time(nullptr);
    const std::int64_t moment = (now / day + 1) * day + secondsIntoDay;
    study_server::StudyState::moveClockOn(moment - now);
    return moment / day;
  }
  std::string zoneOf(const std::string& date) {
    return stored("SELECT zone FROM records WHERE kind = 'health' AND json_extract(fields, '$.date') = '" + date + "'");
  }
};

// Tomorrow on a phone in Kiritimati (UTC+14) begins at 10:00 in UTC, and a phone's clock may run
// ten minutes ahead: from 09:50 the day after tomorrow in UTC is taken, and never a day later.
TEST_F(StudyServerHealthDaysTest, TheLatestDayTakenIsTomorrowInTheZoneFurthestEast) {
  struct Row {
    const char* when;
    std::int64_t secondsIntoDay;
    int latestTaken;  // days after the server's today in UTC
  };
  const Row rows[] = {
      {"midnight in UTC", 0, 1},
      {"09:49 in UTC, 23:59 in Kiritimati by a clock ten minutes ahead", 9 * 3600 + 49 * 60, 1},
      {"09:50 in UTC", 9 * 3600 + 50 * 60, 2},
      {"23:59 in UTC", 23 * 3600 + 59 * 60, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.when);
    const std::int64_t today = clockAt(row.secondsIntoDay);
    const std::string latest = study_server::dayText((today + row.latestTaken) * day);
    const std::string after = study_server::dayText((today + row.latestTaken + 1) * day);
    EXPECT_EQ(call("POST", uploadPath, json::array({healthDay(latest, "10", "Pacific/Kiritimati")}))->status, 200);
    const auto refused = call("POST", uploadPath, json::array({healthDay(after, "10", "Pacific/Kiritimati")}));
    EXPECT_EQ(refused->status, 400);
    EXPECT_NE(refused->body.find("The date of each day must be a day from 1970 to today"), std::string::npos)
        << refused->body;
    EXPECT_EQ(stored("SELECT COUNT(*) FROM records WHERE json_extract(fields, '$.date') = '" + after + "'"), "0");
  }
}

// Each day is kept with the zone its upload names, the newest upload's; a day sent without one is
// kept with none, and a day sent with nothing in it goes. The read lists the days in day order
// with their zones, the participant's own only.
TEST_F(StudyServerHealthDaysTest, EachDayIsKeptWithTheZoneThatSplitItAndReadBack) {
  data("POST", uploadPath,
       json::array({healthDay("2026-12-02", "200", "Asia/Tokyo"), healthDay("2026-12-01", "100", "UTC"),
                    healthDay("2026-12-04", "400", "GMT+05:30")}));
  data("POST", "/api/patientSleep/saveSleepInfo", {{"date", "2026-12-03"}, {"time", "420:390"}});
  EXPECT_EQ(data("GET", heldPath), json::parse(R"([{"date":"2026-12-01","timezone":"UTC"},
    {"date":"2026-12-02","timezone":"Asia/Tokyo"},{"date":"2026-12-03"},
    {"date":"2026-12-04","timezone":"GMT+05:30"}])"));
  EXPECT_EQ(stored("SELECT fields FROM records WHERE json_extract(fields, '$.date') = '2026-12-01'").find("timezone"),
            std::string::npos)
      << "the zone is the row's, not one of the day's measures";

  // Sent again from a phone in Auckland: the day takes that zone; a day with nothing in it goes.
  data("POST", uploadPath,
       json::array({healthDay("2026-12-01", "0", "Pacific/Auckland"), healthDay("2026-12-02", "300", "Pacific/Auckland"),
                    healthDay("2026-12-03", "50")}));
  EXPECT_EQ(zoneOf("2026-12-02"), "Pacific/Auckland");
  EXPECT_EQ(zoneOf("2026-12-03"), "NULL") << "sent without a zone: split where, no one knows";
  EXPECT_EQ(data("GET", heldPath).size(), 3u) << data("GET", heldPath);

  signUp("other@example.org");
  enrol();
  EXPECT_EQ(data("GET", heldPath), json::array()) << "another participant's days are not theirs";
}

TEST_F(StudyServerHealthDaysTest, AZoneThatIsNoZonesNameIsRefusedAndKeepsNothing) {
  const std::string reason = "The time zone of each day must be the name of a zone, as Europe/Berlin";
  expectRefused({
      {"an empty zone", uploadPath, json::array({healthDay("2026-12-01", "10", "")}), reason},
      {"words after the name", uploadPath, json::array({healthDay("2026-12-01", "10", "UTC; DROP TABLE records")}),
       reason},
      {"a name longer than any zone's", uploadPath, json::array({healthDay("2026-12-01", "10", std::string(65, 'A'))}),
       reason},
      {"a zone beside a good day", uploadPath,
       json::array({healthDay("2026-12-02", "10", "UTC"), healthDay("2026-12-01", "10", "Europe/<Berlin>")}), reason},
  });
  EXPECT_EQ(stored("SELECT COUNT(*) FROM records WHERE kind = 'health'"), "0");
  const auto number = call("POST", uploadPath, json::array({healthDay("2026-12-01", "10", 1)}));
  EXPECT_EQ(number->status, 400);
}

}  // namespace
}  // namespace study_server_test
