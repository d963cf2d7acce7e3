#include "src/health/health_day_aggregator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/foundation/device.h"
#include "src/health/health_upload_request.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

using platform::Date;
using platform::HKCategorySample;
using platform::HKQuantitySample;

constexpr double march5 = 1709596800;  // 2024-03-05 00:00 UTC
constexpr double hour = 3600;

Date at(double hoursFromMarch5) { return Date(march5 + hoursFromMarch5 * hour); }

class HealthDayAggregatorTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::Device device = platform::Device::current();
    device.timeZoneIdentifier = "UTC";
    platform::Device::set(device);
  }
  // The days 2024-03-04 to 2024-03-07.
  HealthDayAggregator days() const { return HealthDayAggregator(platform::Calendar::current(), at(-24), at(48)); }

  static const healthKitDataModel* record(const std::vector<healthKitDataModel>& records, const std::string& date) {
    for (const auto& day : records) {
      if (day.date == date) return &day;
    }
    return nullptr;
  }
  // The records that hold a measure; the others carry their date alone.
  static std::size_t daysWithData(const std::vector<healthKitDataModel>& records) {
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(), [](const healthKitDataModel& day) {
      return day.time || day.asleepTime || day.stepsCount || day.move || day.standHours || day.excersice;
    }));
  }
};

TEST_F(HealthDayAggregatorTest, WindowRunsFromMidnightForStepsAndFromSixInTheEveningForSleep) {
  auto aggregator = days();
  EXPECT_EQ(aggregator.dayTexts(), (std::vector<std::string>{"2024-03-04", "2024-03-05", "2024-03-06", "2024-03-07"}));
  EXPECT_EQ(aggregator.stepsStart(), at(-24));
  EXPECT_EQ(aggregator.stepsEnd(), at(72));
  EXPECT_EQ(aggregator.sleepStart(), at(-30)) << "18:00 on the evening before the first day";
  EXPECT_EQ(aggregator.sleepEnd(), at(66));
}

TEST_F(HealthDayAggregatorTest, SleepLandsOnTheDayItsEveningToEveningSpanEnds) {
  struct Case {
    const char* name;
    std::vector<HKCategorySample> samples;
    std::vector<std::tuple<std::string, std::optional<std::int64_t>, std::optional<std::int64_t>>> expected;
  };
  const std::vector<Case> cases = {
      {"night in bed", {{at(-1), at(7), "In Bed"}}, {{"2024-03-05", 480, std::nullopt}}},
      {"nap across 18:00", {{at(17), at(19), "Asleep"}}, {{"2024-03-05", std::nullopt, 60}, {"2024-03-06", std::nullopt, 60}}},
      {"start at 18:00 exactly", {{at(18), at(19), "Asleep Core"}}, {{"2024-03-06", std::nullopt, 60}}},
      {"59 seconds", {{at(2), Date(at(2).timeIntervalSince1970() + 59), "Asleep"}}, {{"2024-03-05", std::nullopt, 1}}},
      {"61 seconds", {{at(2), Date(at(2).timeIntervalSince1970() + 61), "Asleep"}}, {{"2024-03-05", std::nullopt, 2}}},
      {"bed and asleep of one night",
       {{at(-1), at(7), "In Bed"}, {at(0), at(6.5), "asleep"}},
       {{"2024-03-05", 480, 390}}},
      {"two sources overlapping count once", {{at(-1), at(5), "Asleep"}, {at(1), at(7), "Asleep"}}, {{"2024-03-05", std::nullopt, 480}}},
      {"awake changes nothing", {{at(1), at(2), "Awake"}}, {}},
      {"never more than a day",
       {{at(-6), at(18), "In Bed"}, {at(-6), at(18), "In Bed"}, {at(-3), at(15), "In Bed"}},
       {{"2024-03-05", 1440, std::nullopt}}},
  };
  for (const auto& test : cases) {
    auto aggregator = days();
    aggregator.addSleep(test.samples);
    const auto records = aggregator.records();
    ASSERT_EQ(daysWithData(records), test.expected.size()) << test.name;
    for (const auto& [date, inBed, asleep] : test.expected) {
      const auto* day = record(records, date);
      ASSERT_TRUE(day) << test.name << " " << date;
      EXPECT_EQ(day->time, inBed) << test.name;
      EXPECT_EQ(day->asleepTime, asleep) << test.name;
    }
  }
}

TEST_F(HealthDayAggregatorTest, StepsAreSharedBetweenDaysByOverlap) {
  auto aggregator = days();
  aggregator.addSteps({
      {at(10), at(11), 500},
      {at(12), at(12), 7},       // an instant counts on its own day
      {at(23), at(25), 120},     // across midnight: half on each day
      {at(-48), at(-23), 250},   // mostly before the first day: its last hour only
      {at(100), at(101), 999},   // after the last day
  });
  const auto records = aggregator.records();
  ASSERT_EQ(daysWithData(records), 3u);
  EXPECT_DOUBLE_EQ(*record(records, "2024-03-04")->stepsCount, 10);
  EXPECT_DOUBLE_EQ(*record(records, "2024-03-05")->stepsCount, 567);
  EXPECT_DOUBLE_EQ(*record(records, "2024-03-06")->stepsCount, 60);
}

// Steps are counted whole: each day's share of a sample is whole, the shares add up to the sample,
// and a sample within one day is that day's exact value, as the upload sends it.
TEST_F(HealthDayAggregatorTest, StepsAreSharedInWholeStepsThatAddUpToTheSample) {
  const struct {
    const char* name;
    double from;  // hours from 2024-03-05 00:00
    double to;
    double value;
    std::map<std::string, double> days;
  } cases[] = {
      {"an hour within a day", 10, 11, 7850, {{"2024-03-05", 7850}}},
      {"half an hour", 10, 10.5, 115, {{"2024-03-05", 115}}},
      {"an odd count across midnight", 23, 25, 7851, {{"2024-03-05", 3926}, {"2024-03-06", 3925}}},
      {"a third before midnight", 23, 26, 100, {{"2024-03-05", 33}, {"2024-03-06", 67}}},
      {"over three days", 20, 52, 1001, {{"2024-03-05", 125}, {"2024-03-06", 751}, {"2024-03-07", 125}}},
      {"from before the first day", -48, -23, 7850, {{"2024-03-04", 314}}},
      {"a part of a step", 10, 11, 0.6, {{"2024-03-05", 1}}},
  };
  for (const auto& test : cases) {
    auto aggregator = days();
    aggregator.addSteps({{at(test.from), at(test.to), test.value}});
    const auto records = aggregator.records();
    ASSERT_EQ(daysWithData(records), test.days.size()) << test.name;
    const auto body = healthUploadBody(records);
    for (std::size_t index = 0; index < records.size(); ++index) {
      const auto given = test.days.find(*records[index].date);
      const double expected = given == test.days.end() ? 0 : given->second;
      EXPECT_EQ(records[index].stepsCount.value_or(0), expected) << test.name << " " << *records[index].date;
      EXPECT_EQ(body[index]["steps"], std::to_string(static_cast<std::int64_t>(expected))) << test.name;
    }
  }
}

// Every count up to 20,000 in an hour of its own day is that day's count, on the phone and in the
// upload (a count spread at so much a second came back a step short for 841 of them).
TEST_F(HealthDayAggregatorTest, EveryCountOfAnHourWithinADayIsSentAsItIs) {
  constexpr int largest = 20000;
  HealthDayAggregator aggregator(platform::Calendar::current(), at(0), at(24.0 * largest));
  std::vector<HKQuantitySample> samples;
  for (int count = 0; count <= largest; ++count) {
    samples.push_back({at(24.0 * count + 10), at(24.0 * count + 11), static_cast<double>(count)});
  }
  aggregator.addSteps(samples);
  const auto records = aggregator.records();
  ASSERT_EQ(records.size(), static_cast<std::size_t>(largest + 1));
  const auto body = healthUploadBody(records);
  int heldOtherwise = 0, sentOtherwise = 0;
  for (int count = 0; count <= largest; ++count) {
    const auto index = static_cast<std::size_t>(count);
    heldOtherwise += records[index].stepsCount != count;
    sentOtherwise += body[index]["steps"] != std::to_string(count);
  }
  EXPECT_EQ(heldOtherwise, 0);
  EXPECT_EQ(sentOtherwise, 0);
}

// Every day of the window is sent, one without samples as its date alone (zero in the upload),
// so a day whose samples went elsewhere is corrected; a window without any sample sends nothing,
// as a store that withholds access answers so.
TEST_F(HealthDayAggregatorTest, EveryDayOfTheWindowIsSentWholeWhenAnyHoldsASample) {
  auto empty = days();
  empty.addSteps({});
  empty.addSleep({{at(1), at(2), "Awake"}});
  EXPECT_TRUE(empty.records().empty());

  auto aggregator = days();
  aggregator.addSteps({{at(10), at(11), 500}});
  const auto records = aggregator.records();
  std::vector<std::string> dates;
  for (const auto& day : records) dates.push_back(day.date.value_or("(none)"));
  EXPECT_EQ(dates, aggregator.dayTexts());
  const auto body = healthUploadBody(records);
  ASSERT_EQ(body.size(), 4u);
  EXPECT_EQ(body[0]["steps"], "0");
  EXPECT_EQ(body[0]["time"], "0:0");
  EXPECT_EQ(body[1]["steps"], "500");
}

// Walks synced in one zone and then in another: each sync sends its days whole, so the days kept
// by date, each sync's taking the place of the last, add up to the steps taken.
TEST_F(HealthDayAggregatorTest, DaysSentInOneZoneThenAnotherAddUpToTheSteps) {
  const std::vector<HKQuantitySample> walks = {{at(20), at(20.5), 100}, {at(26), at(26.5), 1000}};
  std::map<std::string, std::int64_t> kept;
  for (const char* zone : {"UTC", "Asia/Tokyo"}) {
    platform::Device device = platform::Device::current();
    device.timeZoneIdentifier = zone;
    platform::Device::set(device);
    HealthDayAggregator aggregator(platform::Calendar::current(), at(-24), at(48));
    aggregator.addSteps(walks);
    for (const auto& day : healthUploadBody(aggregator.records())) {
      kept[day["date"].get<std::string>()] = std::stoll(day["steps"].get<std::string>());
    }
  }
  std::int64_t total = 0;
  for (const auto& [date, steps] : kept) total += steps;
  EXPECT_EQ(total, 1100);
  EXPECT_EQ(kept["2024-03-05"], 0) << "the day of both walks in UTC holds neither in Tokyo";
  EXPECT_EQ(kept["2024-03-06"], 1100);
}

TEST_F(HealthDayAggregatorTest, ActivitySummariesFillTheirOwnDayOnly) {
  auto aggregator = days();
  auto summary = [](int day, double move) {
    platform::HKActivitySummary entry;
    entry.day.year = 2024;
    entry.day.month = 3;
    entry.day.day = day;
    entry.activeEnergyBurned = move;
    entry.appleStandHours = 10;
    entry.appleExerciseTime = 30;
    return entry;
  };
  aggregator.addActivitySummaries({summary(5, 412.5), summary(9, 100)});
  aggregator.addSteps({{at(10), at(11), 500}});
  const auto records = aggregator.records();
  ASSERT_EQ(daysWithData(records), 1u);
  const auto* day = record(records, "2024-03-05");
  ASSERT_TRUE(day);
  EXPECT_DOUBLE_EQ(*day->move, 412.5);
  EXPECT_DOUBLE_EQ(*day->standHours, 10);
  EXPECT_DOUBLE_EQ(*day->excersice, 30);
  EXPECT_DOUBLE_EQ(*day->stepsCount, 500);
  EXPECT_FALSE(day->time);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// A day of 23 or 25 hours where the clocks change is one day: its steps all its own, and a night
// across the change counted by the hours that passed.
TEST_F(HealthDayAggregatorTest, ADayOfAClockChangeIsOneDayOfItsRealLength) {
  const struct {
    const char* zone;
    double midnight;  // the local midnight that starts the day of the change, in UTC
    int hours;        // how long that day is
    const char* before;
    const char* day;
    const char* after;
  } changes[] = {
      {"Europe/London", 1711843200, 23, "2024-03-30", "2024-03-31", "2024-04-01"},     // 00:00 GMT
      {"Europe/London", 1729983600, 25, "2024-10-26", "2024-10-27", "2024-10-28"},     // 23:00 UTC the day before
      {"America/New_York", 1710046800, 23, "2024-03-09", "2024-03-10", "2024-03-11"},  // 05:00 UTC
      {"America/New_York", 1730606400, 25, "2024-11-02", "2024-11-03", "2024-11-04"},  // 04:00 UTC
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(std::string(change.zone) + " " + change.day);
    platform::Device device = platform::Device::current();
    device.timeZoneIdentifier = change.zone;
    platform::Device::set(device);
    const auto local = [&](double hours) { return Date(change.midnight + hours * hour); };
    HealthDayAggregator aggregator(platform::Calendar::current(), local(-12), local(change.hours + 12));
    EXPECT_EQ(aggregator.dayTexts(), (std::vector<std::string>{change.before, change.day, change.after}));
    // Steps from the day's first moment to its last, and a night in bed from 22:00 the evening
    // before to 07:00 on the day.
    aggregator.addSteps({{local(0), local(change.hours), 1000}});
    aggregator.addSleep({{local(-2), local(7 + change.hours - 24), "In Bed"}});
    const auto records = aggregator.records();
    const auto* day = record(records, change.day);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->stepsCount, 1000);
    EXPECT_EQ(day->time, (9 + change.hours - 24) * 60) << "the hours that passed in bed";
    for (const char* other : {change.before, change.after}) {
      const auto* neighbour = record(records, other);
      EXPECT_TRUE(!neighbour || !neighbour->stepsCount || *neighbour->stepsCount == 0) << other;
    }
  }
}

}  // namespace
}  // namespace app
