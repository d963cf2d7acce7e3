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
  DataModel reply;
  for (const auto& test : cases) reply.data.push_back(day(test.date, test.steps));
  const auto series = activitySeries(reply, ActivityMeasure::steps);
  ASSERT_EQ(series.size(), cases.size() + 1);
  EXPECT_EQ(series[0].value, 0);
  EXPECT_EQ(series[0].label, "");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(series[i + 1].value, cases[i].value) << cases[i].steps;
    EXPECT_EQ(series[i + 1].label, cases[i].label) << cases[i].date;
  }
  EXPECT_EQ(activitySeries(reply, ActivityMeasure::move)[1].value, 412);
}

TEST_F(ChartSeriesTest, SleepColumnsSkipNightsWithoutColons) {
  SleepDataModel reply;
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
