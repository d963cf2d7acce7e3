#include "src/home/flares_home_view_controller.h"

#include "platform/foundation/user_defaults.h"
#include "platform/health/health_store.h"
#include "src/health/zoreda_zov_uzerevov_service.h"
#include "src/base/palette.h"
#include "src/base/session_store.h"
#include "tests/src/home/home_screen_test.h"

namespace app {
namespace {

class FlaresHomeTest : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    platform::UserDefaults::standard().set("Alex Doe", SessionKey::userName);
    replyTasks({{"data",
                 {{"list", {taskJson(12, "POEM", "current", 60), taskJson(14, "EQ-5D", "completed", 100)}},
                  {"totalProgress", 20},
                  {"medicalHistoryDone", false}}}});
  }
};

TEST_F(FlaresHomeTest, DueDatesPendingAtEveryAppearanceAndTheHealthQuestion) {
  auto home = showScene<FlaresHomeViewController>("Main", "FlaresHomeViewController");
  awaitReply(*home);
  // No Participant Information question here: the health step runs at once.
  EXPECT_EQ(alertTitle(), "Do you agree to allow the app to sync Apple health data automatically?");
  tapAlert("NO");
  EXPECT_FALSE(driver.find("#flareTasks"));
  EXPECT_TRUE(shows("Due 03/05/2026"));
  EXPECT_EQ(home->tasktListTableView->numberOfSections(), 3);

  ASSERT_TRUE(driver.tap("#completedTasks"));
  settle();
  EXPECT_TRUE(shows("Due 03/05"));
  home->tasktListTableView->simulateTapRow({0, 0});
  settle();
  EXPECT_FALSE(driver.currentAlert());
  EXPECT_EQ(topScreen(), "FlaresHomeViewController");

  home->viewWillAppear(false);
  EXPECT_EQ(home->segmentType, SegmentType::Pending);
  EXPECT_EQ(home->studyProgressLbl->text(), "0%");
  EXPECT_EQ(home->myTasksLbl->backgroundColor(), appCyan());
  awaitReply(*home);
  EXPECT_EQ(home->studyProgressLbl->text(), "20%");
  EXPECT_TRUE(shows("POEM"));
}

// The captions' rounded masks are cut to the two segments' widths, not to a width from before the
// row was shared out, which clipped "Pending" to "Pendin".
TEST_F(FlaresHomeTest, EachCaptionsMaskCoversTheWholeCaption) {
  auto home = showScene<FlaresHomeViewController>("Main", "FlaresHomeViewController");
  awaitReply(*home);
  for (const auto& caption : {home->myTasksLbl, home->completedTasksLbl}) {
    SCOPED_TRACE(caption->text().value_or(""));
    ASSERT_TRUE(caption->layer()->mask);
    EXPECT_GT(caption->bounds().width(), 150) << "two segments share the row";
    EXPECT_EQ(caption->layer()->mask->frame, caption->bounds());
  }
}

// "YES" asks the health store itself for six types to read, and no health-data service.
TEST_F(FlaresHomeTest, YesAsksTheHealthStoreForSixTypes) {
  registerHealthDataSync();
  auto& store = platform::HealthStoreContents::shared();
  store.reset();
  platform::UserDefaults::standard().removeObject(SessionKey::appleHealth);
  auto home = showScene<FlaresHomeViewController>("Main", "FlaresHomeViewController");
  awaitReply(*home);
  tapAlert("YES");
  EXPECT_TRUE(platform::UserDefaults::standard().boolForKey(SessionKey::appleHealth));
  EXPECT_TRUE(store.accessAsked);
  EXPECT_EQ(store.readTypesAsked,
            (std::vector<std::string>{"HKQuantityTypeIdentifierHeartRate", "HKQuantityTypeIdentifierRestingHeartRate",
                                      "HKQuantityTypeIdentifierStepCount", "HKQuantityTypeIdentifierAppleExerciseTime",
                                      "HKCategoryTypeIdentifierSleepAnalysis", "HKActivitySummaryTypeIdentifier"}));
  EXPECT_FALSE(home->healthDataService);
  setHealthDataSyncFactory(nullptr);
  store.reset();
}

TEST_F(FlaresHomeTest, BeforeTheFirstReplyTheTableHasNoSections) {
  FlaresHomeViewModel model;
  EXPECT_EQ(model.sectionCount(), 0);
}

}  // namespace
}  // namespace app
