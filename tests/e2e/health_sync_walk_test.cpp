// The Data tab's "Sync Data" walked against the study server: the phone's week of health data sent
// twice is kept as one record a day, its steps whole, and the sleep chart shows each night once;
// synced again after the phone changed its zone, the days kept add up to the steps taken.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "platform/foundation/time_zone.h"
#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using nlohmann::json;

class HealthSyncWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "rio@example.org";
  static constexpr const char* password = "Secret#33";

  // A week of nights and walks before today, in the health store's file: an hour's walk a day
  // (yesterday's of 7,850 steps, once sent as 7,849), and one of 115 steps across a midnight.
  void SetUp() override {
    ParticipantWalkTest::SetUp();
    const std::int64_t today = std::time(nullptr) / 86400 * 86400;
    json week{{"steps", json::array()}, {"sleep", json::array()}, {"activitySummaries", json::array()}};
    for (int back = 7; back >= 1; --back) {
      const std::int64_t day = today - back * 86400;
      week["sleep"].push_back({{"start", day - 3600}, {"end", day + 7 * 3600}, {"value", "In Bed"}});
      week["sleep"].push_back({{"start", day}, {"end", day + 6 * 3600 + 1800}, {"value", "Asleep Core"}});
      const std::int64_t steps = back == 1 ? 7850 : 6000 + 250 * back;
      week["steps"].push_back({{"start", day + 9 * 3600}, {"end", day + 10 * 3600}, {"value", steps}});
      stepsGiven += steps;
    }
    const std::int64_t midnight = today - 3 * 86400;
    week["steps"].push_back({{"start", midnight - 1800}, {"end", midnight + 1800}, {"value", 115}});
    stepsGiven += 115;
    std::ofstream(folder / "health.json") << week.dump();
    programSettings.push_back("VELM_HEALTH_DATA_FILE=" + (folder / "health.json").string());
  }

  std::int64_t stepsGiven = 0;
};

TEST_F(HealthSyncWalkTest, ADaySyncedAgainIsKeptOnceAndChartedOnce) {
  enrolThroughTheServer(email, password);
  std::vector<std::string> script = firstStart(email, password);
  for (const std::string& line :
       {std::string("tap Data"), std::string("wait-for Sync Data"), snapshot("health-1-data-tab")}) {
    script.push_back(line);
  }
  for (int sync = 0; sync < 2; ++sync) {
    for (const char* line : {"tap Sync Data", "wait-for Data Saved Successfully", "alert Ok"}) script.push_back(line);
  }
  for (const std::string& line : {std::string("tap Sleep Measures"), std::string("wait-for Time (in minutes)"),
                                  std::string("wait-for-gone Loading"), snapshot("health-2-sleep-after-two-syncs")}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  const std::string console = server->console();
  const std::regex upload("POST /api/appleHealth/saveAppleHeathAndSleepData 200");
  EXPECT_EQ(std::distance(std::sregex_iterator(console.begin(), console.end(), upload), std::sregex_iterator()), 2)
      << "the week was sent twice";

  const auto days = storedRecords("health");
  std::set<std::string> dates;
  for (const auto& day : days) dates.insert(day.value("date", ""));
  EXPECT_EQ(days.size(), 7u);
  EXPECT_EQ(dates.size(), days.size()) << "one record a day";
  // Whole steps that add up to the samples: none lost to a share cut short.
  std::int64_t stepsStored = 0;
  std::set<std::string> counts;
  for (const auto& day : days) {
    counts.insert(day.value("steps", ""));
    stepsStored += std::stoll(day.value("steps", "0"));
  }
  EXPECT_EQ(stepsStored, stepsGiven);
  EXPECT_TRUE(counts.contains("7850")) << "the hour's walk stored as given";

  // Each night is one pair of bars: asleep and in bed.
  const std::string sleep = printedAt("health-2-sleep-after-two-syncs");
  const auto bars = [&sleep](const char* series) {
    const std::regex bar("UIView #" + std::string(series) + " \\d\\d [A-Z][a-z][a-z] \\d+\n");
    return std::distance(std::sregex_iterator(sleep.begin(), sleep.end(), bar), std::sregex_iterator());
  };
  EXPECT_EQ(bars("Asleep"), 7) << sleep;
  EXPECT_EQ(bars("In Bed"), 7) << sleep;
}

// A walk of 100 steps late in the evening and one of 1,000 the next morning, synced on a phone in
// UTC, then again once the phone is in Tokyo, where both fall on the second day: each sync sends
// its days whole, so the first day holds neither walk now, and the days kept add up to the steps.
TEST_F(HealthSyncWalkTest, DaysSyncedInOneZoneThenAnotherAddUpToTheStepsTaken) {
  const std::int64_t day = std::time(nullptr) / 86400 * 86400 - 3 * 86400;
  const json walks{{"steps",
                    {{{"start", day + 20 * 3600}, {"end", day + 20 * 3600 + 1800}, {"value", 100}},
                     {{"start", day + 26 * 3600}, {"end", day + 26 * 3600 + 1800}, {"value", 1000}}}},
                   {"sleep", json::array()},
                   {"activitySummaries", json::array()}};
  std::ofstream(folder / "health.json") << walks.dump();
  enrolThroughTheServer(email, password);
  const auto syncedIn = [this](const char* zone, std::vector<std::string> script, const std::string& step) {
    programSettings.push_back(std::string("VELM_TIME_ZONE=") + zone);
    for (const std::string& line : {std::string("tap Data"), std::string("wait-for Sync Data"),
                                    std::string("tap Sync Data"), std::string("wait-for Data Saved Successfully"),
                                    snapshot(step), std::string("alert Ok")}) {
      script.push_back(line);
    }
    EXPECT_EQ(walk(lines(script)), 0) << output;
    programSettings.pop_back();
  };
  syncedIn("Etc/GMT", firstStart(email, password), "health-zone-1-synced-in-utc");
  std::map<std::string, std::int64_t> inUtc;
  for (const auto& kept : storedRecords("health")) inUtc[kept.value("date", "")] = std::stoll(kept.value("steps", "0"));
  ASSERT_EQ(inUtc.size(), 2u) << "a day for each walk";

  syncedIn("Asia/Tokyo", secondStart(), "health-zone-2-synced-in-tokyo");
  std::map<std::string, std::int64_t> inTokyo;
  std::int64_t kept = 0;
  for (const auto& stored : storedRecords("health")) {
    inTokyo[stored.value("date", "")] = std::stoll(stored.value("steps", "0"));
    kept += inTokyo[stored.value("date", "")];
  }
  EXPECT_EQ(kept, 1100) << "the steps the samples make, none counted twice";
  EXPECT_EQ(inTokyo.size(), 1u) << "the first day holds no walk in Tokyo";
  EXPECT_EQ(inTokyo.rbegin()->second, 1100);
}

// The daily sync, which the home tab starts after its task list once the participant has agreed,
// walked on a phone in a zone where it is near noon now, so that a zone an hour away is on the
// same day whatever the hour the walk runs at.
class DailySyncWalkTest : public HealthSyncWalkTest {
 protected:
  static constexpr std::int64_t hour = 3600;

  void SetUp() override {
    HealthSyncWalkTest::SetUp();
    const std::int64_t now = std::time(nullptr);
    std::int64_t nearest = 24;
    for (int offset = -10; offset <= 12; ++offset) {
      const std::int64_t fromNoon = std::abs(((now + offset * hour) % 86400) / hour - 12);
      if (fromNoon < nearest) {
        nearest = fromNoon;
        zoneOffset = offset;
      }
    }
    today = (now + zoneOffset * hour) / 86400 * 86400 - zoneOffset * hour;
  }

  // The walks of steps in the health store's file: (start, steps), each half an hour long.
  void walksInTheStore(const std::vector<std::pair<std::int64_t, std::int64_t>>& walks) const {
    json file{{"steps", json::array()}, {"sleep", json::array()}, {"activitySummaries", json::array()}};
    for (const auto& [start, steps] : walks) file["steps"].push_back({{"start", start}, {"end", start + 1800}, {"value", steps}});
    std::ofstream(folder / "health.json") << file.dump();
  }
  static std::string zoneHoursFromUtc(int offset) {
    if (offset == 0) return "GMT";
    return std::string("GMT") + (offset > 0 ? "+" : "-") + std::to_string(std::abs(offset));
  }
  // Runs `script` with the phone in the zone `offset` hours from the one chosen.
  void walkIn(int offset, const std::vector<std::string>& script) {
    programSettings.push_back("VELM_TIME_ZONE=" + zoneHoursFromUtc(zoneOffset + offset));
    EXPECT_EQ(walk(lines(script)), 0) << output;
    programSettings.pop_back();
  }
  // The first start, agreeing to the daily sync; home read again (a tab away and back) starts it.
  std::vector<std::string> firstDailySync(const std::string& step) const {
    auto script = firstStart(email, password);
    std::replace(script.begin(), script.end(), std::string("alert NO"), std::string("alert YES"));
    for (const std::string& line : {std::string("tap Data"), std::string("wait-for Sync Data"), std::string("tap Home"),
                                    std::string("wait-for POEM"), std::string("settle"), snapshot(step)}) {
      script.push_back(line);
    }
    return script;
  }
  // A later start: its own daily sync, then a day away and the daily sync of the next day.
  std::vector<std::string> dailySyncsADayApart(const std::string& step) const {
    return {"wait-for Enter personal passcode", std::string("type #passcodeTextField1 ") + passcode, "tap #submitBtn",
            "wait-for POEM", "settle", "background 86400", "wait-for Enter personal passcode",
            std::string("type #passcodeTextField1 ") + passcode, "tap #submitBtn", "wait-for POEM", "settle",
            snapshot(step)};
  }
  // The steps the server keeps, by day.
  std::map<std::string, std::int64_t> keptSteps() const {
    std::map<std::string, std::int64_t> steps;
    for (const auto& day : storedRecords("health")) steps[day.value("date", "")] = std::stoll(day.value("steps", "0"));
    return steps;
  }
  static std::int64_t total(const std::map<std::string, std::int64_t>& steps) {
    std::int64_t sum = 0;
    for (const auto& [day, count] : steps) sum += count;
    return sum;
  }

  void zoneChanged(int hoursEast, std::int64_t lateWalk, const std::set<std::int64_t>& keptAfter);

  int zoneOffset = 0;
  // Midnight of today in the chosen zone, in seconds since 1970.
  std::int64_t today = 0;
};

// 1,000 steps of yesterday sent; 500 more of yesterday reach the store late (a watch that syncs
// later): the next start's daily sync, and the next day's, send yesterday again, whole.
TEST_F(DailySyncWalkTest, AWalkThatReachesTheStoreLateIsSentByTheNextDailySync) {
  const std::int64_t yesterday = today - 24 * hour;
  walksInTheStore({{yesterday + 9 * hour, 1000}});
  enrolThroughTheServer(email, password);
  walkIn(0, firstDailySync("health-daily-1-first"));
  ASSERT_EQ(total(keptSteps()), 1000) << "the first daily sync sent yesterday";

  walksInTheStore({{yesterday + 9 * hour, 1000}, {yesterday + 15 * hour, 500}});
  walkIn(0, dailySyncsADayApart("health-daily-2-late-walk"));
  const auto kept = keptSteps();
  EXPECT_EQ(total(kept), 1500);
  EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const auto& day) { return day.second == 1500; }), 1)
      << "yesterday holds both walks";
}

// Synced on a phone in one zone, then daily in a zone an hour east or west: every day of the
// window is sent again in the new zone, so the days kept add up to the steps taken. A walk of
// 1,000 steps yesterday morning, and one of 100 half an hour from midnight today (`lateWalk`).
void DailySyncWalkTest::zoneChanged(int hoursEast, std::int64_t lateWalk, const std::set<std::int64_t>& keptAfter) {
  const std::string name = hoursEast > 0 ? "east" : "west";
  walksInTheStore({{today - 15 * hour, 1000}, {today + lateWalk, 100}});
  enrolThroughTheServer(email, password);
  walkIn(0, firstDailySync("health-zone-daily-1-" + name));
  walkIn(hoursEast, dailySyncsADayApart("health-zone-daily-2-" + name));
  const auto kept = keptSteps();
  EXPECT_EQ(total(kept), 1100) << "the steps the walks make, none counted twice or lost";
  std::set<std::int64_t> nonzero;
  for (const auto& [day, steps] : kept) {
    if (steps > 0) nonzero.insert(steps);
  }
  EXPECT_EQ(nonzero, keptAfter);
}

// East, the evening's 100 steps move onto today, which the next day's sync sends.
TEST_F(DailySyncWalkTest, DaysSyncedDailyAcrossAZoneChangeEastAddUpToTheStepsTaken) {
  zoneChanged(1, -hour / 2, {1000, 100});
}

// West, the night's 100 steps, today's in the first zone, move back onto yesterday.
TEST_F(DailySyncWalkTest, DaysSyncedDailyAcrossAZoneChangeWestAddUpToTheStepsTaken) {
  zoneChanged(-1, hour / 2, {1100});
}

// A walk of 200 steps ten days ago reaches the store after the first daily sync (a watch that
// syncs late): the next start's daily sync sends its day with the thirty before today.
TEST_F(DailySyncWalkTest, AWalkTenDaysLateIsSentByTheNextDailySync) {
  walksInTheStore({{today - 12 * hour, 1800}});
  enrolThroughTheServer(email, password);
  walkIn(0, firstDailySync("health-daily-late-1-first"));
  ASSERT_EQ(total(keptSteps()), 1800) << "the first daily sync sent yesterday";

  walksInTheStore({{today - 12 * hour, 1800}, {today - 10 * 24 * hour + 12 * hour, 200}});
  walkIn(0, {"wait-for Enter personal passcode", std::string("type #passcodeTextField1 ") + passcode,
             "tap #submitBtn", "wait-for POEM", "settle", snapshot("health-daily-late-2-ten-days-late")});
  const auto kept = keptSteps();
  EXPECT_EQ(total(kept), 2000);
  EXPECT_EQ(kept.size(), 2u) << "a day for each walk";
  EXPECT_THAT(printedAt("health-daily-late-2-ten-days-late"), testing::HasSubstr("POEM"));
}

// "Sync Data" on a phone in UTC, then the daily syncs in another zone. Walks of 100 steps half an
// hour from a UTC midnight, on the side where the new zone puts them on the other day: one eight
// days back and one on the first day the phone sent; and 1,000 at noon. The days kept are the new
// zone's, each walk counted once.
struct ZoneChange {
  const char* name;
  const char* zone;
  friend void PrintTo(const ZoneChange& row, std::ostream* out) { *out << row.zone; }
};

class ZoneChangeWalkTest : public DailySyncWalkTest, public testing::WithParamInterface<ZoneChange> {
 protected:
  static constexpr std::int64_t day = 24 * hour;

  std::int64_t localDay(const platform::TimeZone& zone, std::int64_t at) const {
    const auto offset = zone.secondsFromGMT(platform::Date(static_cast<double>(at)));
    return (at + offset) / day;
  }
  static std::string dateOf(std::int64_t dayNumber) {
    const std::time_t midnight = dayNumber * day;
    std::tm parts{};
    gmtime_r(&midnight, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
  }
};

TEST_P(ZoneChangeWalkTest, DaysSyncedInUtcThenDailyInAnotherZoneAddUpToTheStepsTaken) {
  const ZoneChange& row = GetParam();
  const auto zone = platform::TimeZone::withIdentifier(row.zone);
  ASSERT_TRUE(zone);
  const std::int64_t now = std::time(nullptr);
  const bool east = zone->secondsFromGMT(platform::Date(static_cast<double>(now))) > 0;
  // The midnights, in UTC, of the day eight days back in the new zone and of the first day sent.
  const std::int64_t beforeWindow = (localDay(*zone, now) - 8) * day;
  const std::int64_t firstSent = (now / day - 30) * day;
  const std::int64_t across = east ? -hour / 2 : hour / 2;
  const std::vector<std::pair<std::int64_t, std::int64_t>> walks = {
      {beforeWindow + across, 100}, {beforeWindow + 12 * hour, 1000}, {firstSent + (east ? day : 0) + across, 100}};
  walksInTheStore(walks);
  std::map<std::string, std::int64_t> taken;
  for (const auto& [start, steps] : walks) taken[dateOf(localDay(*zone, start))] += steps;

  enrolThroughTheServer(email, password);
  auto inUtc = firstStart(email, password);
  std::replace(inUtc.begin(), inUtc.end(), std::string("alert NO"), std::string("alert YES"));
  const std::string step = std::string("health-zone-change-") + row.name;
  for (const std::string& line : {std::string("settle"), std::string("tap Data"), std::string("wait-for Sync Data"),
                                  std::string("tap Sync Data"), std::string("wait-for Data Saved Successfully"),
                                  snapshot(step + "-1-sync-data-in-utc"), std::string("alert Ok")}) {
    inUtc.push_back(line);
  }
  programSettings.push_back("VELM_TIME_ZONE=UTC");
  ASSERT_EQ(walk(lines(inUtc)), 0) << output;
  programSettings.back() = std::string("VELM_TIME_ZONE=") + row.zone;
  ASSERT_EQ(total(keptSteps()), 1200) << "the days of UTC";

  ASSERT_EQ(walk(lines(dailySyncsADayApart(step + "-2-daily"))), 0) << output;
  auto kept = keptSteps();
  std::erase_if(kept, [](const auto& dayKept) { return dayKept.second == 0; });
  EXPECT_EQ(total(kept), 1200) << "the steps the walks make, none counted twice or lost";
  EXPECT_EQ(kept, taken) << "each walk on its day in " << row.zone;
  EXPECT_THAT(printedAt(step + "-2-daily"), testing::HasSubstr("POEM"));
}

INSTANTIATE_TEST_SUITE_P(EastAndWest, ZoneChangeWalkTest,
                         testing::Values(ZoneChange{"utc-plus-1", "Etc/GMT-1"},
                                         ZoneChange{"auckland", "Pacific/Auckland"},
                                         ZoneChange{"kiritimati", "Pacific/Kiritimati"},
                                         ZoneChange{"utc-minus-1", "Etc/GMT+1"}),
                         [](const testing::TestParamInfo<ZoneChange>& info) {
                           std::string name = info.param.name;
                           std::erase(name, '-');
                           return name;
                         });

// Against a back end that offers only the study's calls, and ignores the zone header: the daily
// sync and "Sync Data" upload their days, each day only the nine members the upload documents,
// and "Sync Data" is told the days were saved. No call the app sends is one the back end lacks,
// but the chat's token, which the README lists among our server's additions.
TEST_F(DailySyncWalkTest, ABackEndOfferingOnlyTheStudysCallsTakesBothSyncs) {
  walksInTheStore({{today - 15 * hour, 1000}});
  enrolThroughTheServer(email, password);
  reachThroughAGateway();
  gateway->answerAsTheStudysBackEnd();
  auto script = firstDailySync("health-catalogue-1-daily");
  for (const char* line : {"tap Data", "wait-for Sync Data", "tap Sync Data", "wait-for Data Saved Successfully"}) {
    script.push_back(line);
  }
  script.push_back(snapshot("health-catalogue-2-sync-data"));
  script.push_back("alert Ok");
  walkIn(0, script);

  std::vector<json> uploads;
  for (const auto& arrival : gateway->arrivals()) {
    // The chat's token, which our server adds, is asked for by home's quiet sign-in and found missing.
    if (arrival.path == "/api/chat/getChatToken") continue;
    EXPECT_EQ(arrival.refusedWith, 0) << arrival.method << " " << arrival.path << " is no call of the study's";
    if (arrival.path == "/api/appleHealth/saveAppleHeathAndSleepData") uploads.push_back(json::parse(arrival.body));
  }
  ASSERT_EQ(uploads.size(), 2u) << "the daily sync's and Sync Data's";
  EXPECT_EQ(uploads[0].size(), 30u);
  EXPECT_EQ(uploads[1].size(), 32u);
  const std::set<std::string> documented{"steps", "exercise", "move", "stand", "date",
                                         "status", "time",     "studyId", "userId"};
  for (const auto& upload : uploads) {
    for (const auto& day : upload) {
      std::set<std::string> members;
      for (const auto& [member, value] : day.items()) members.insert(member);
      EXPECT_EQ(members, documented) << day.dump();
    }
  }
  const std::string console = server->console();
  const std::regex saved("POST /api/appleHealth/saveAppleHeathAndSleepData 200");
  EXPECT_EQ(std::distance(std::sregex_iterator(console.begin(), console.end(), saved), std::sregex_iterator()), 2);
  EXPECT_EQ(total(keptSteps()), 1000);
}

}  // namespace
}  // namespace e2e
