/*
 * Checks how stored health days and nights become chart points. Activity replies turn into whole
 * numbers with short day labels behind an empty first point, and sleep replies turn into parallel
 * lists of categories, hours in bed and hours asleep. Both are put in day order whatever order the
 * reply has. The fixture fixes the zone, the locale and the clock, because labels and the day
 * given to an unreadable activity date depend on them.
 */
#include "src/health/chart_series.h"

#include <gtest/gtest.h>

#include "platform/foundation/device.h"
#include "tests/support/app_test.h"

namespace app {
namespace {

class ChartSeriesTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The labels follow the device's zone and locale, so both are set here and the expected "5
    // Mar" holds on whichever machine runs the tests.
    platform::Device device = platform::Device::current();
    device.timeZoneIdentifier = "UTC";
    device.localeIdentifier = "en_US";
    platform::Device::set(device);
    useTestClock(platform::Date(1709884800));  // 2024-03-08 08:00 UTC
  }
  static Datum day(std::string date, std::string steps) {
    Datum datum;
    datum.date = std::move(date);
    datum.steps = std::move(steps);
    // The move value differs from the steps and has a fraction, so a series built from the wrong
    // measure would show.
    datum.move = "412.5";
    return datum;
  }
  static SleepDatum night(std::string date, std::string time, std::string status = "InBed:Asleep") {
    SleepDatum datum;
    datum.date = std::move(date);
    datum.time = std::move(time);
    datum.status = std::move(status);
    return datum;
  }
};

TEST_F(ChartSeriesTest, ActivityValuesAndLabels) {
  struct Case {
    std::string date;
    std::string steps;
    std::int64_t value;
    std::string label;
  };
  // Fractions are cut toward zero: 12.7 gives 12 and -3.9 gives -3. Text that is not wholly a
  // number, has a leading space or exceeds a double, as 1e400 does, counts as 0. An unreadable
  // date takes the clock's day, 8 Mar.
  const std::vector<Case> cases = {
      {"2024-03-05", "8000", 8000, "5 Mar"},
      {"2024-03-05 10:15:00", "12.7", 12, "5 Mar"},
      {"2024-12-30", "", 0, "30 Dec"},  // the calendar year's date, read with "yyyy"
      {"05/03/2024", "12,5", 0, "8 Mar"},
      {"", " 12", 0, "8 Mar"},
      {"2024-03-06", "abc", 0, "6 Mar"},
      {"2024-03-06", "1e400", 0, "6 Mar"},
      {"2024-03-06", "-3.9", -3, "6 Mar"},
  };
  for (const auto& test : cases) {
    DataModel reply;
    reply.data.push_back(day(test.date, test.steps));
    const auto series = activitySeries(reply, ActivityMeasure::steps);
    // One day gives two points, since the series opens with an unlabelled zero.
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].value, 0);
    EXPECT_EQ(series[0].label, "");
    EXPECT_EQ(series[1].value, test.value) << test.steps;
    EXPECT_EQ(series[1].label, test.label) << test.date;
  }
  DataModel reply;
  reply.data.push_back(day("2024-03-05", "1"));
  EXPECT_EQ(activitySeries(reply, ActivityMeasure::move)[1].value, 412);
}

// Days come in the order they were kept; one synced late is drawn in its place, twice as it came,
// and one whose date does not read stands for now.
TEST_F(ChartSeriesTest, DaysAndNightsAreChartedInDayOrder) {
  DataModel days;
  for (const auto& [date, steps] : std::vector<std::pair<std::string, std::string>>{
           {"2024-03-05", "5"}, {"not a date", "8"}, {"2024-03-07", "7"}, {"2024-03-06 10:00", "6"},
           {"2024-03-04", "4"}, {"2024-03-06", "66"}}) {
    days.data.push_back(day(date, steps));
  }
  std::vector<std::pair<std::int64_t, std::string>> charted;
  for (const auto& point : activitySeries(days, ActivityMeasure::steps)) charted.emplace_back(point.value, point.label);
  // The 6 March entry with a time stays ahead of the one without, so the hour plays no part in the
  // order and equal days keep the order they came in.
  EXPECT_EQ(charted, (std::vector<std::pair<std::int64_t, std::string>>{
                         {0, ""}, {4, "4 Mar"}, {5, "5 Mar"}, {6, "6 Mar"}, {66, "6 Mar"}, {7, "7 Mar"}, {8, "8 Mar"}}));

  SleepDataModel nights;
  nights.data = {night("2024-03-06", "1:1"), night("2024-03-04", "2:2"), night("2024-03-05", "3:3")};
  const auto series = sleepSeries(nights);
  EXPECT_EQ(series.categories, (std::vector<std::string>{"04 Mar", "05 Mar", "06 Mar"}));
  // The hours move with their nights: 2 belongs to 4 March, 3 to 5 March and 1 to 6 March.
  EXPECT_EQ(series.inBed, (std::vector<double>{2, 3, 1}));
}

TEST_F(ChartSeriesTest, SleepColumnsSkipNightsWithoutColons) {
  SleepDataModel reply;
  // A night is dropped when its time or its status has no colon, or when its date does not read,
  // unlike an activity day, which then takes today. In the nights kept, "abc" and an empty part
  // count as 0, and a third part is ignored.
  reply.data = {night("2024-03-05", "480:420"), night("2024-03-06", "480"), night("2024-03-06", "480:420", "InBed"),
                night("2024-03-07", "480:abc"), night("2024-03-07", "480:420:15"), night("2024-03-08", ":420"),
                night("not a date", "1:2")};
  const auto series = sleepSeries(reply);
  EXPECT_EQ(series.categories, (std::vector<std::string>{"05 Mar", "07 Mar", "07 Mar", "08 Mar"}));
  EXPECT_EQ(series.inBed, (std::vector<double>{480, 480, 480, 0}));
  EXPECT_EQ(series.asleep, (std::vector<double>{420, 0, 420, 420}));
}

}  // namespace
}  // namespace app
