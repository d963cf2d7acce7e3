// A day of health data is taken up to the latest day a phone anywhere calls tomorrow, and kept
// with the time zone that split it, named in the upload's header, which the list of health days
// tells every phone.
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

constexpr std::int64_t secondsADay = 24 * 60 * 60;
constexpr const char* uploadPath = "/api/appleHealth/saveAppleHeathAndSleepData";
constexpr const char* heldPath = "/api/appleHealth/getHealthDaysHeld";

json healthDay(const std::string& date, const std::string& steps) {
  return {{"date", date}, {"steps", steps}, {"exercise", "0"}, {"move", "0"},
          {"stand", "0"},  {"status", "InBed:Asleep"}, {"time", "0:0"}, {"studyId", "1"}};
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
    const std::int64_t moment = (now / secondsADay + 1) * secondsADay + secondsIntoDay;
    study_server::StudyState::moveClockOn(moment - now);
    return moment / secondsADay;
  }
  // The health upload of `days`, split in `zone` as its header names it (none: no header).
  httplib::Result upload(const json& days, const std::optional<std::string>& zone = std::nullopt) {
    httplib::Headers headers{{"Authorization", "Bearer " + token}};
    if (zone) headers.emplace("X-Health-Day-Zone", *zone);
    auto client = loopbackClient();
    return client.Post(uploadPath, headers, days.dump(), "application/json");
  }
  // The participant's health days as the catalogue's list gives them: date and zone alone.
  json listedZones() {
    json listed = json::array();
    for (const auto& day : data("GET", "/api/appleHealth/getPatientAppleHeathInfo/1/1")) {
      json entry{{"date", day["date"]}};
      if (day.contains("timezone")) entry["timezone"] = day["timezone"];
      listed.push_back(entry);
    }
    return listed;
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
    const std::string latest = study_server::dayText((today + row.latestTaken) * secondsADay);
    const std::string after = study_server::dayText((today + row.latestTaken + 1) * secondsADay);
    EXPECT_EQ(upload(json::array({healthDay(latest, "10")}), "Pacific/Kiritimati")->status, 200);
    const auto refused = upload(json::array({healthDay(after, "10")}), "Pacific/Kiritimati");
    EXPECT_EQ(refused->status, 400);
    EXPECT_NE(refused->body.find("The date of each day must be a day from 1970 to today"), std::string::npos)
        << refused->body;
    EXPECT_EQ(stored("SELECT COUNT(*) FROM records WHERE json_extract(fields, '$.date') = '" + after + "'"), "0");
  }
}

// Each day is kept with the zone its upload's header names, the newest upload's; a day sent
// without one is kept with none, and a day sent with nothing in it goes. The list of health days
// gives each day's zone where it is known, and the older read of the days held the same, the
// participant's own only.
TEST_F(StudyServerHealthDaysTest, EachDayIsKeptWithTheZoneThatSplitItAndReadBack) {
  ASSERT_EQ(upload(json::array({healthDay("2026-12-02", "200"), healthDay("2026-12-04", "400")}), "GMT+05:30")->status,
            200);
  ASSERT_EQ(upload(json::array({healthDay("2026-12-01", "100")}), "UTC")->status, 200);
  ASSERT_EQ(upload(json::array({healthDay("2026-12-03", "300")}))->status, 200);
  const json listed = json::parse(R"([{"date":"2026-12-01","timezone":"UTC"},
    {"date":"2026-12-02","timezone":"GMT+05:30"},{"date":"2026-12-03"},
    {"date":"2026-12-04","timezone":"GMT+05:30"}])");
  EXPECT_EQ(listedZones(), listed);
  EXPECT_EQ(data("GET", heldPath), listed);
  EXPECT_EQ(stored("SELECT fields FROM records WHERE json_extract(fields, '$.date') = '2026-12-01'").find("timezone"),
            std::string::npos)
      << "the zone is the row's, not one of the day's measures";

  // Sent again from a phone in Auckland: the day takes that zone; a day with nothing in it goes.
  ASSERT_EQ(upload(json::array({healthDay("2026-12-01", "0"), healthDay("2026-12-02", "300")}), "Pacific/Auckland")->status,
            200);
  EXPECT_EQ(zoneOf("2026-12-02"), "Pacific/Auckland");
  EXPECT_EQ(zoneOf("2026-12-03"), "NULL") << "sent without a zone: split where, no one knows";
  EXPECT_EQ(listedZones().size(), 3u) << listedZones();

  signUp("other@example.org");
  enrol();
  EXPECT_EQ(data("GET", heldPath), json::array()) << "another participant's days are not theirs";
}

TEST_F(StudyServerHealthDaysTest, AZoneThatIsNoZonesNameIsRefusedAndKeepsNothing) {
  // Names of no zone the time zone database knows, written as a zone's name is, are no zone either.
  for (const std::string& zone : {std::string("UTC; DROP TABLE records"), std::string(65, 'A'), std::string("Europe/<Berlin>"),
                                  std::string("Mars/Olympus_Mons"), std::string("GMT+99:99"), std::string("utc"),
                                  std::string("Etc/Unknown")}) {
    const auto refused = upload(json::array({healthDay("2026-12-02", "10"), healthDay("2026-12-01", "10")}), zone);
    EXPECT_EQ(refused->status, 400) << zone;
    EXPECT_NE(refused->body.find("The X-Health-Day-Zone header must name a time zone, as Europe/Berlin"),
              std::string::npos)
        << refused->body;
  }
  EXPECT_EQ(stored("SELECT COUNT(*) FROM records WHERE kind = 'health'"), "0");
  // A zone as a member of a day, where no day has one, is dropped: the day is kept without it.
  auto withMember = json::array({healthDay("2026-12-01", "10")});
  withMember[0]["timezone"] = "Asia/Tokyo";
  EXPECT_EQ(upload(withMember)->status, 200);
  EXPECT_EQ(zoneOf("2026-12-01"), "NULL");
}

}  // namespace
}  // namespace study_server_test
