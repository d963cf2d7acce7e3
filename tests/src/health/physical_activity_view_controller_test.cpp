/*
 * Checks the activity chart from the back end's reply to the drawn paths. A test scripts the list
 * of days, opens the screen and waits for its progress display to go, then reads the chart's
 * entries or its layers. The segments pick which measure of the days already fetched is charted,
 * so switching needs no new request. Empty data and an unreadable reply part ways here: the first
 * raises an alert, the second leaves the chart empty without one.
 */
#include "src/health/physical_activity_view_controller.h"

#include "platform/graphics/shape_layer.h"
#include "platform/ui/packages/progress_hud.h"
#include "tests/src/health/health_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

constexpr const char* activityPath = "appleHealth/getPatientAppleHeathInfo/5307/2";

// The measures are JSON strings, while the ids are numbers. Exercise and stand are fixed at "30"
// and "10", so tests vary only the date, steps and move.
std::string dayJSON(const std::string& date, const std::string& steps, const std::string& move) {
  return R"({"date":")" + date + R"(","move":")" + move + R"(","lastModifiedDate":"x","lastModifiedBy":"x",
    "exercise":"30","userId":5307,"steps":")" + steps + R"(","createdDate":"x","createdBy":"x","id":1,"stand":"10"})";
}

class ActivityScreenTest : public HealthScreenTest {
 protected:
  std::shared_ptr<PhysicalActivityViewController> open() {
    auto screen = showScene<PhysicalActivityViewController>("PhysicalActivityViewController");
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return platform::ProgressHUD::allHUDs(*screen->view()).empty(); }));
    settle();
    return screen;
  }
  // A chart that was given no entries and one given an empty list both read as an empty vector.
  static std::vector<std::int64_t> values(const PhysicalActivityViewController& screen) {
    std::vector<std::int64_t> values;
    for (const auto& point : screen.lineChart->dataEntries().value_or(std::vector<PointEntry>{})) values.push_back(point.value);
    return values;
  }
};

TEST_F(ActivityScreenTest, ChartsStepsThenTheChosenMeasureFromOneReply) {
  // The days come newest first and must be sorted. The chart puts a zero in front and cuts off
  // fractions: "12.7" becomes 12 and "412.5" becomes 412. The first real day is therefore entry 1.
  backEnd.reply("GET", activityPath, ScriptedReply(200, R"({"data":[)" + dayJSON("2024-03-05", "8000", "412.5") + "," +
                                                            dayJSON("2024-03-04", "12.7", "300") + "]}"));
  auto screen = open();
  // In day order, the 4th first.
  EXPECT_EQ(values(*screen), (std::vector<std::int64_t>{0, 12, 8000}));
  EXPECT_EQ(screen->lineChart->dataEntries()->at(1).label, "4 Mar");
  ASSERT_TRUE(driver.tap("Move"));
  EXPECT_EQ(values(*screen), (std::vector<std::int64_t>{0, 300, 412}));
  EXPECT_EQ(backEnd.requests().size(), 1u);
}

TEST_F(ActivityScreenTest, StandHoursAreDrawnNoHigherThanTheirValueAndInsideThePlot) {
  // Every day stood ten hours: the climb from the leading zero onto the plateau would curve above
  // it, showing hours no day had.
  backEnd.reply("GET", activityPath, ScriptedReply(200, R"({"data":[)" + dayJSON("2024-03-04", "8000", "300") + "," +
                                                            dayJSON("2024-03-05", "8000", "300") + "," +
                                                            dayJSON("2024-03-06", "8000", "300") + "]}"));
  auto screen = open();
  // Three segments show at a time: the fourth is dragged into view first, as a finger must.
  EXPECT_FALSE(driver.tap("Stand Hours"));
  ASSERT_TRUE(driver.scroll("#segmentControl", "right"));
  ASSERT_TRUE(driver.tap("Stand Hours"));
  settle();
  // Lays the chart out now, so that the points and paths read below belong to the stand hours.
  screen->lineChart->layoutIfNeeded();
  EXPECT_EQ(values(*screen), (std::vector<std::int64_t>{0, 10, 10, 10}));
  const auto& chart = *screen->lineChart;
  // Point 0 is the leading zero, so point 1 is the first day at ten hours. Y grows downward, so a
  // path that rises above that height would have a smaller minY than this.
  const platform::CGFloat tenHours = chart.dataPoints()->at(1).y;
  const platform::CGRect plot = chart.dataLayer()->bounds();
  auto line = std::dynamic_pointer_cast<platform::CAShapeLayer>(chart.dataLayer()->sublayers().at(0));
  auto fill = std::dynamic_pointer_cast<platform::CAShapeLayer>(chart.gradientLayer()->mask);
  // Covers both casts and both paths, since the loop below dereferences them all.
  ASSERT_TRUE(line && line->path && fill && fill->path);
  for (const auto& drawn : {line->path->boundingBox(), fill->path->boundingBox()}) {
    EXPECT_GE(drawn.minY(), tenHours - 1e-6) << "nothing above ten hours";
    EXPECT_GE(drawn.minY(), plot.minY());
    EXPECT_LE(drawn.maxY(), plot.maxY() + 1e-6);
    EXPECT_GE(drawn.minX(), plot.minX());
    EXPECT_LE(drawn.maxX(), plot.maxX());
  }
  EXPECT_TRUE(chart.gradientLayer()->masksToBounds) << "the fill stays in the plot";
}

TEST_F(ActivityScreenTest, EmptyDataAlertsOnEverySelectionAndFailuresStayQuiet) {
  backEnd.reply("GET", activityPath, ScriptedReply(200, R"({"data":[]})"));
  auto screen = open();
  EXPECT_EQ(alertTitle(), PhysicalActivityViewController::noDataTitle);
  EXPECT_EQ(driver.alert()->message, PhysicalActivityViewController::noDataMessage);
  // The first alert has to go before the next selection, or the title read afterwards could still
  // be its own.
  dismissAlert();
  ASSERT_TRUE(driver.scroll("#segmentControl", "right"));
  ASSERT_TRUE(driver.tap("Stand Hours"));
  EXPECT_EQ(alertTitle(), PhysicalActivityViewController::noDataTitle);
  dismissAlert();

  // This day lacks most members and has its steps as a number instead of a string, so no model is
  // made from it and choosing a measure finds nothing to chart or alert.
  backEnd.reply("GET", activityPath, ScriptedReply(200, R"({"data":[{"date":"2024-03-05","steps":8000}]})"));
  screen = open();
  EXPECT_FALSE(screen->dataModel);
  ASSERT_TRUE(driver.tap("Move"));
  settle();
  EXPECT_EQ(driver.currentAlert(), nullptr);
  EXPECT_TRUE(values(*screen).empty());
}

}  // namespace
}  // namespace app
