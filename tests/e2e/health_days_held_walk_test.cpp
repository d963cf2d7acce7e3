// "Sync Data" walked against the study server where a day is read in more than one place: early
// in the morning far east of UTC, where the phone's tomorrow is the server's day after tomorrow;
// on a new phone after another in another zone; and across the summer-time changes. The server
// keeps every day as the phone's zone splits it now, with that zone: each walk once, on its day.
#include <gmock/gmock.h>

#include <ctime>
#include <fstream>
#include <map>
#include <set>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date_formatter.h"
#include "server/database.h"
#include "tests/e2e/zone_clocks.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr std::int64_t minute = 60;
constexpr std::int64_t hour = 60 * minute;
constexpr std::int64_t day = 24 * hour;

// A walk of some steps, a quarter of an hour long, from `start`.
struct Walk {
  std::int64_t start;
  std::int64_t steps;
};

class HealthDaysHeldWalkTest : public MovedClockWalkTest {
 protected:
  static constexpr const char* email = "kai@example.org";
  static constexpr const char* password = "Secret#44";

  void SetUp() override {
    MovedClockWalkTest::SetUp();
    programSettings.push_back("VELM_HEALTH_DATA_FILE=" + (folder / "health.json").string());
  }

  void walksInTheStore(const std::vector<Walk>& walks) const {
    json file{{"steps", json::array()}, {"sleep", json::array()}, {"activitySummaries", json::array()}};
    for (const Walk& walk : walks) {
      file["steps"].push_back({{"start", walk.start}, {"end", walk.start + 15 * minute}, {"value", walk.steps}});
    }
    std::ofstream(folder / "health.json") << file.dump();
  }
  // The first start of a phone in `zone`, its clock moved on, then "Sync Data" on the data tab;
  // its outcome drawn into `step`'s picture.
  void syncDataOnANewPhoneIn(const std::string& zone, const std::string& step) {
    std::filesystem::remove_all(folder / "phone");
    std::filesystem::create_directories(folder / "phone");
    auto script = movedOn(firstStart(email, password));
    for (const std::string& line : {std::string("tap Data"), std::string("wait-for Sync Data"),
                                    std::string("tap Sync Data"), std::string("wait-for Data Saved Successfully"),
                                    snapshot(step), std::string("alert Ok")}) {
      script.push_back(line);
    }
    programSettings.push_back("VELM_TIME_ZONE=" + zone);
    EXPECT_EQ(walk(lines(script)), 0) << output;
    programSettings.pop_back();
    EXPECT_THAT(printedAt(step), testing::HasSubstr("Data Saved Successfully"));
  }

  // The steps the server keeps by day, read from its database; a day kept as zero is no day.
  std::map<std::string, std::int64_t> stepsKept() const {
    study_server::Database database(folder / "server" / "study.sqlite3");
    std::map<std::string, std::int64_t> kept;
    for (const auto& row : database.query(
             "SELECT json_extract(fields, '$.date'), CAST(json_extract(fields, '$.steps') AS INTEGER) FROM records "
             "WHERE kind = 'health'")) {
      if (study_server::integerOf(row[1]) != 0) kept[study_server::textOf(row[0])] = study_server::integerOf(row[1]);
    }
    return kept;
  }
  // The zones the server keeps its days with.
  std::set<std::string> zonesKept() const {
    study_server::Database database(folder / "server" / "study.sqlite3");
    std::set<std::string> zones;
    for (const auto& row : database.query("SELECT DISTINCT zone FROM records WHERE kind = 'health'")) {
      zones.insert(study_server::textOf(row[0], "(none)"));
    }
    return zones;
  }
  // The steps taken each day as `zone` splits the days.
  static std::map<std::string, std::int64_t> stepsByDayIn(const std::string& zone, const std::vector<Walk>& walks) {
    std::map<std::string, std::int64_t> steps;
    for (const Walk& walk : walks) steps[dayIn(zone, walk.start)] += walk.steps;
    return steps;
  }
};

struct EarlyHour {
  const char* name;
  const char* zone;
  friend void PrintTo(const EarlyHour& row, std::ostream* out) { *out << row.zone; }
};

class EarlyHourSyncWalkTest : public HealthDaysHeldWalkTest, public testing::WithParamInterface<EarlyHour> {};

// At 01:00 the phone's tomorrow is the server's day after tomorrow in UTC: the upload with its
// days up to tomorrow is stored, today's walk and yesterday's each on its day there.
TEST_P(EarlyHourSyncWalkTest, SyncDataAtOneInTheMorningIsStored) {
  const std::string zone = GetParam().zone;
  const std::int64_t oneOClock = nextHourIn(zone, 1);
  clocksAt(oneOClock);
  const std::vector<Walk> walks{{oneOClock - 50 * minute, 500}, {oneOClock - 13 * hour, 1000}};
  walksInTheStore(walks);
  enrolThroughTheServer(email, password);
  syncDataOnANewPhoneIn(zone, std::string("health-early-") + GetParam().name);
  EXPECT_EQ(stepsKept(), stepsByDayIn(zone, walks));
  EXPECT_EQ(zonesKept(), std::set<std::string>{zone});
}

INSTANTIATE_TEST_SUITE_P(FarEast, EarlyHourSyncWalkTest,
                         testing::Values(EarlyHour{"tokyo", "Asia/Tokyo"}, EarlyHour{"auckland", "Pacific/Auckland"},
                                         EarlyHour{"kiritimati", "Pacific/Kiritimati"}),
                         [](const testing::TestParamInfo<EarlyHour>& info) { return std::string(info.param.name); });

// A first phone in UTC syncs at 05:00 in Auckland, when UTC's today is Auckland's yesterday; then
// the participant's new phone (a fresh data folder) syncs in Auckland. Walks half a day from a
// UTC midnight fall on another day there: one on the first day the UTC phone sent, the day before
// the first of Auckland's thirty; one in the middle; and one today.
TEST_F(HealthDaysHeldWalkTest, ANewPhoneInAucklandLeavesEveryDayAsAucklandSplitsIt) {
  const std::string auckland = "Pacific/Auckland";
  const std::int64_t morning = nextHourIn(auckland, 5);
  clocksAt(morning);
  const std::int64_t utcToday = morning / day * day;
  const std::vector<Walk> walks{{utcToday - 30 * day + 20 * hour, 131},
                                {utcToday - 30 * day + 6 * hour, 1000},
                                {utcToday - 10 * day + 12 * hour, 2000},
                                {morning - 2 * hour, 300}};
  walksInTheStore(walks);
  enrolThroughTheServer(email, password);

  syncDataOnANewPhoneIn("UTC", "health-new-phone-1-utc");
  ASSERT_EQ(stepsKept(), stepsByDayIn("UTC", walks)) << "the first phone's days, split in UTC";

  syncDataOnANewPhoneIn(auckland, "health-new-phone-2-auckland");
  const auto kept = stepsKept();
  EXPECT_EQ(kept, stepsByDayIn(auckland, walks)) << "each day adds up to the steps taken that day in Auckland";
  std::int64_t total = 0;
  for (const auto& [date, steps] : kept) total += steps;
  EXPECT_EQ(total, 3431) << "nothing twice, nothing lost";
  EXPECT_EQ(zonesKept(), std::set<std::string>{auckland});
}

// The next change of `zone`'s clocks, forward (`spring`) or back, at least forty days from now.
std::int64_t nextChange(const std::string& zone, bool spring) {
  const auto timeZone = platform::TimeZone::withIdentifier(zone).value();
  const auto offset = [&](std::int64_t at) { return timeZone.secondsFromGMT(platform::Date(static_cast<double>(at))); };
  const std::int64_t from = std::time(nullptr) / hour * hour + 40 * day;
  for (std::int64_t at = from; at < from + 400 * day; at += hour) {
    if (spring ? offset(at + hour) > offset(at) : offset(at + hour) < offset(at)) return at + hour;
  }
  ADD_FAILURE() << zone << " changes its clocks no more";
  return from;
}

struct SummerTimeChange {
  const char* name;
  const char* zone;
  bool spring;
  friend void PrintTo(const SummerTimeChange& row, std::ostream* out) {
    *out << row.zone << (row.spring ? " spring" : " autumn");
  }
};

class SummerTimeWalkTest : public HealthDaysHeldWalkTest, public testing::WithParamInterface<SummerTimeChange> {};

// A first phone synced in UTC five days before the clocks change; the new phone syncs in the zone
// ten days after. The day of the change has 23 or 25 hours: a walk at 23:30 on it and one at 00:15
// the next day each fall on their own day, and a walk 25 days before the change, which the UTC
// phone put on another day, moves to its day in the zone.
TEST_P(SummerTimeWalkTest, EachDayIsKeptAsTheZoneSplitsIt) {
  const std::string zone = GetParam().zone;
  const std::int64_t change = nextChange(zone, GetParam().spring);
  const bool east = platform::TimeZone::withIdentifier(zone)->secondsFromGMT(platform::Date(static_cast<double>(change))) > 0;
  const std::vector<Walk> walks{{localTime(zone, change, 0, 23, 30), 230},
                                {localTime(zone, change, 1, 0, 15), 15},
                                {localTime(zone, change, -25, east ? 0 : 23, 30), 125}};
  ASSERT_EQ(dayIn(zone, walks[0].start), dayIn(zone, change));
  walksInTheStore(walks);

  clocksAt(localTime("UTC", change, -5, 12));
  enrolThroughTheServer(email, password);
  const std::string step = std::string("health-summer-time-") + GetParam().name;
  syncDataOnANewPhoneIn("UTC", step + "-1-utc");
  ASSERT_EQ(stepsKept(), stepsByDayIn("UTC", {walks[2]})) << "the walks before the UTC phone's now";
  ASSERT_NE(stepsByDayIn("UTC", {walks[2]}), stepsByDayIn(zone, {walks[2]}));

  clocksAt(localTime(zone, change, 10, 12));
  syncDataOnANewPhoneIn(zone, step + "-2-in-the-zone");
  EXPECT_EQ(stepsKept(), stepsByDayIn(zone, walks)) << "each walk on its day in " << zone;
  EXPECT_EQ(zonesKept(), std::set<std::string>{zone});
}

INSTANTIATE_TEST_SUITE_P(LosAngelesAndBerlin, SummerTimeWalkTest,
                         testing::Values(SummerTimeChange{"los-angeles-spring", "America/Los_Angeles", true},
                                         SummerTimeChange{"los-angeles-autumn", "America/Los_Angeles", false},
                                         SummerTimeChange{"berlin-spring", "Europe/Berlin", true},
                                         SummerTimeChange{"berlin-autumn", "Europe/Berlin", false}),
                         [](const testing::TestParamInfo<SummerTimeChange>& info) {
                           std::string name = info.param.name;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace e2e
