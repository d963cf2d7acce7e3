#include "src/home/flares_home_view_controller.h"

#include "platform/foundation/user_defaults.h"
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

TEST_F(FlaresHomeTest, BeforeTheFirstReplyTheTableHasNoSections) {
  FlaresHomeViewModel model;
  EXPECT_EQ(model.sectionCount(), 0);
}

}  // namespace
}  // namespace app
