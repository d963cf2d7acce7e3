/*
 * Runs the lab results screens against scripted back end replies, from the list to a result's
 * detail and on to its attachment. A test scripts the reply, opens the list and waits for its
 * progress display to go; only then do the rows reflect the reply. Opening a row and going back
 * work on the fixture's `list`, so it has to be set first. Going back loads the list again, which
 * is why that step waits for the load as well.
 */
#include "src/components/custom_web_view_controller.h"
#include "src/health/lab_data_list_view_controller.h"
#include "src/health/show_lab_data_view_controller.h"
#include "src/health/show_lab_table_view_cell.h"
#include "platform/ui/packages/progress_hud.h"
#include "src/base/navigation_flags.h"
#include "tests/src/health/health_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

constexpr const char* labPath = "patientLabTests/getPatientLabTests";
// Three entries, two of them dated. The first date is 12:00 UTC on 2024-12-30, a Monday that
// belongs to week 1 of 2025 by ISO weeks, so a week-based year would show 2025. The second entry
// has no date and a file path where the others have a web address.
constexpr const char* twoResults = R"({"data":[
  {"date":1735560000000,"patientName":"Ana","fileName":"https://lab.example.org/r1.pdf","patientId":5307,"testId":1},
  {"patientName":"Ana","fileName":"/etc/passwd","patientId":5307,"testId":2},
  {"date":1734264000000,"fileName":"https://lab.example.org/r3.pdf","testId":3}]})";

class LabScreensTest : public HealthScreenTest {
 protected:
  std::shared_ptr<LabDataListViewController> openList() {
    auto list = showSceneOf<LabDataListViewController>("Lab", "LabDataListViewController");
    awaitList(*list);
    return list;
  }
  void awaitList(LabDataListViewController& list) {
    EXPECT_TRUE(testing_support::waitOnMainLoop(
        [&] { return platform::ProgressHUD::allHUDs(*list.view()).empty(); }));
    settle();
  }
  std::vector<std::string> rowDates(LabDataListViewController& list) {
    std::vector<std::string> dates;
    for (int row = 0; row < list.numberOfRowsInSection(*list.labTableView, 0); ++row) {
      // A row whose cell is of another type gives "(no cell)", which keeps it apart from a row
      // that shows an empty date.
      auto cell = std::dynamic_pointer_cast<ShowLabTableViewCell>(list.labTableView->cellForRow({0, row}));
      dates.push_back(cell ? cell->dateLbl->text().value_or("") : "(no cell)");
    }
    return dates;
  }
  // Null when the tap did not bring a detail screen to the top, so callers check the result before
  // using it. The test clock has to be moved by hand, here by one second between the two settles.
  std::shared_ptr<ShowLabDataViewController> openRow(int row) {
    list->labTableView->simulateTapRow({0, row});
    settle();
    clock->advance(1);
    settle();
    return std::dynamic_pointer_cast<ShowLabDataViewController>(navigation->topViewController());
  }
  void goBack() {
    driver.tap("#backBtn");
    clock->advance(1);
    settle();
    awaitList(*list);
  }

  std::shared_ptr<LabDataListViewController> list;
};

TEST_F(LabScreensTest, RowsShowTheCalendarYearOfEachResultInReplyOrder) {
  backEnd.reply("GET", labPath, ScriptedReply(200, twoResults));
  list = openList();
  const auto sent = backEnd.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].query.find("patientId")->second, "5307");
  EXPECT_EQ(rowDates(*list), (std::vector<std::string>{"Dec-30-2024", "", "Dec-15-2024"}))
      << "the year is the calendar's, and a row without a name still shows its own date";
  EXPECT_TRUE(list->noDataFoundLbl->isHidden());
  // The list's own bar on top, the participant's header under it, the rows under both.
  const auto bottomOf = [](const platform::UIView& view) { return view.convert(view.bounds(), nullptr).maxY(); };
  // Converting to nullptr gives window coordinates, so views with different parents can be
  // compared. Y grows downward: a bottom at or above the next top means no overlap.
  const auto topOf = [](const platform::UIView& view) { return view.convert(view.bounds(), nullptr).minY(); };
  EXPECT_LE(bottomOf(*list->backButton), topOf(*list->header.background));
  EXPECT_LE(bottomOf(*list->titleLbl), topOf(*list->header.participant.imageShadowView));
  EXPECT_LE(bottomOf(*list->header.background), topOf(*list->labTableView));
}

TEST_F(LabScreensTest, ADetailShowsOnlyItsOwnResult) {
  backEnd.reply("GET", labPath, ScriptedReply(200, twoResults));
  list = openList();
  isTabBarItemSelected = true;  // a tab was tapped earlier in the session
  auto detail = openRow(0);
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->dateTextField->text(), "Dec-30-2024");
  goBack();
  EXPECT_EQ(backEnd.requests().size(), 2u) << "coming back fetches the list again";

  // Row 1 comes right after a dated result, so a date left over from row 0 would show here. The
  // viewer still opens for the file path, but with an empty address.
  detail = openRow(1);
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->dateTextField->text().value_or(""), "") << "no date shows none, not the previous result's";
  ASSERT_TRUE(driver.tap("#goToAttachment"));
  settle();
  auto viewer = std::dynamic_pointer_cast<CustomWebViewController>(detail->presentedViewController());
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->url, "") << "a file path never opens";
}

TEST_F(LabScreensTest, FailuresAreAlertedAndEarlierRowsStay) {
  backEnd.reply("GET", labPath, ScriptedReply(200, twoResults));
  list = openList();
  // The failure comes with HTTP status 200, so it can only be told from the body, whose message
  // becomes the alert's title.
  backEnd.reply("GET", labPath, ScriptedReply(200, R"({"error":{"code":500,"message":"Lab service down"}})"));
  list->loadLabData();
  EXPECT_EQ(alertTitle(), "Lab service down");
  EXPECT_EQ(alertButton(), "Retry");
  EXPECT_EQ(rowDates(*list).size(), 3u);
  EXPECT_FALSE(list->labTableView->isHidden());
}

TEST_F(LabScreensTest, NoResultsOrNoUserShowTheEmptyLabel) {
  backEnd.reply("GET", labPath, ScriptedReply(200, R"({"data":[]})"));
  list = openList();
  EXPECT_FALSE(list->noDataFoundLbl->isHidden());
  EXPECT_TRUE(list->labTableView->isHidden());
  EXPECT_EQ(driver.currentAlert(), nullptr);

  // The request count stays at the one made by openList.
  platform::UserDefaults::standard().removeObject(SessionKey::userId);
  list->loadLabData();
  awaitList(*list);
  EXPECT_EQ(backEnd.requests().size(), 1u) << "no user id, no request";
  EXPECT_FALSE(list->noDataFoundLbl->isHidden());
}

}  // namespace
}  // namespace app
