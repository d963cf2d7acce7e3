/*
 * Checks that the sleep screen turns the nights in a reply into a chart of paired bars. A test
 * scripts the reply, opens the screen and waits for its progress display to go. The chart view
 * exists only if there was a night to draw, so its absence is how an empty or failed reply shows.
 */
#include "src/health/sleep_measure_view_controller.h"

#include "platform/ui/packages/progress_hud.h"
#include "tests/src/health/health_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

constexpr const char* sleepPath = "patientSleep/getPatientSleepInfo/5307/2";

std::string nightJSON(const std::string& date, const std::string& time) {
  return R"({"date":")" + date + R"(","createdDate":"x","createdBy":"x","lastModifiedDate":"x","lastModifiedBy":"x",
    "time":")" + time + R"(","id":1,"userId":5307,"status":"InBed:Asleep"})";
}

class SleepScreenTest : public HealthScreenTest {
 protected:
  std::shared_ptr<SleepMeasureViewController> open() {
    auto screen = showScene<SleepMeasureViewController>("SleepMeasureViewController");
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return platform::ProgressHUD::allHUDs(*screen->view()).empty(); }));
    settle();
    return screen;
  }
};

TEST_F(SleepScreenTest, DrawsABarPairPerNight) {
  // A night's time is minutes in bed, then minutes asleep: "480:420" is eight hours and seven. The
  // second night has no asleep part and is left out, so March 5 is the only category.
  backEnd.reply("GET", sleepPath, ScriptedReply(200, R"({"data":[)" + nightJSON("2024-03-05", "480:420") + "," +
                                                        nightJSON("2024-03-06", "480") + "]}"));
  auto screen = open();
  ASSERT_TRUE(screen->sleepChartView);
  const auto& model = *screen->sleepChartView->chartModel();
  EXPECT_EQ(model.title, "Sleep Measures");
  EXPECT_EQ(model.categories, std::vector<std::string>{"05 Mar"});
  EXPECT_EQ(model.series[0].name, "Asleep");
  EXPECT_EQ(model.series[0].data, std::vector<double>{420});
  EXPECT_EQ(model.series[1].data, std::vector<double>{480});
  EXPECT_TRUE(driver.find("#In Bed 05 Mar 480"));
  EXPECT_EQ(screen->sleepChartView->frame().size.width, screen->mChartView->frame().size.width - 10);
}

TEST_F(SleepScreenTest, EmptyOrFailedRepliesDrawNothingAndShowNoAlert) {
  // An empty list, a server error whose body is not JSON, and a night with nothing but its date
  // must all end the same way.
  for (const auto& reply : {ScriptedReply(200, R"({"data":[]})"), ScriptedReply(500, "<html>"),
                            ScriptedReply(200, R"({"data":[{"date":"2024-03-05"}]})")}) {
    backEnd.reply("GET", sleepPath, reply);
    auto screen = open();
    EXPECT_FALSE(screen->sleepChartView) << reply.body;
    EXPECT_EQ(driver.currentAlert(), nullptr);
  }
}

}  // namespace
}  // namespace app
