#include "src/messages/notifications_view_controller.h"

#include <gmock/gmock.h>

#include "platform/net/reachability.h"
#include "src/base/date_helpers.h"
#include "src/messages/notifications_table_view_cell.h"
#include "src/base/task_launch.h"
#include "src/home/task_rules.h"
#include "tests/src/messages/messages_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

// The survey screen, keeping the values it was opened with.
class SurveyDouble : public SceneDouble, public TaskLaunchTarget {
 public:
  SurveyDouble() : SceneDouble("SurveyViewController") {}
  void prepareForTask(const TaskLaunchValues& values) override { launch = values; }
  std::optional<TaskLaunchValues> launch;
};

class NotificationsViewControllerTest : public MessagesScreenTest {
 protected:
  void SetUp() override {
    MessagesScreenTest::SetUp();
    registerAppScenes();  // the real list, not the double the fixture registers
  }
  static nlohmann::json notification(const std::string& kind, const std::string& date, bool withTask = false) {
    nlohmann::json row = {{"id", 1},      {"type", "TASK"},     {"kind", "k"}, {"kindDescription", kind},
                          {"date", date}, {"description", "d"}, {"userId", 7}};
    if (withTask) row["taskName"] = "Itch Survey";
    return row;
  }
  std::shared_ptr<NotificationsViewController> openList() {
    return pushOverRoot<NotificationsViewController>("Main", "NotificationsViewController");
  }
  // Until the list's reply has been handled, whatever it showed: an empty list shows no row and no
  // alert, and under the test's clock the loader fades only as the clock moves.
  void awaitReply(NotificationsViewController&) {
    EXPECT_TRUE(testing_support::awaitRepliesHandled());
    settle();
  }
};

TEST_F(NotificationsViewControllerTest, RowsShowTheirTitleAndTheTimeSinceTodayOrTheDate) {
  // Late enough in the day that three hours earlier is still today, whenever the suite runs.
  const platform::Date now = useTestClock(platform::Date(1'700'000'000)).now();
  const std::string threeHoursAgo =
      dateToUTCString(now.addingTimeInterval(-3 * 3600 - 1200), "yyyy-MM-dd'T'HH:mm:ss.SSS") + "+0000";
  backEnd.reply(
      "GET", "notifications/list",
      ScriptedReply(200, nlohmann::json{{"data",
                                         {{"notificationsList",
                                           {notification("Pending survey", threeHoursAgo, true),
                                            notification("Photographs due", "2024-12-30T10:00:00.000+0000")}}}}}
                             .dump()));
  auto list = openList();
  awaitReply(*list);
  ASSERT_EQ(list->notificationTableView->numberOfRows(0), 2);
  auto today = std::dynamic_pointer_cast<NotificationsTableViewCell>(list->notificationTableView->cellForRow({0, 0}));
  auto older = std::dynamic_pointer_cast<NotificationsTableViewCell>(list->notificationTableView->cellForRow({0, 1}));
  ASSERT_TRUE(today && older);
  EXPECT_EQ(today->notiTitleLbl->text(), "Pending survey");
  EXPECT_EQ(today->desLbl->text(), "3 hours ago");
  EXPECT_EQ(older->desLbl->text(), "12/30/2024");
  EXPECT_EQ(older->dateLbl->text(), "30th");
  EXPECT_EQ(older->monthLbl->text(), "Dec");
  const auto request = backEnd.requests().front();
  EXPECT_EQ(request.path, "/api/notifications/list");

  ASSERT_TRUE(driver.tap("#backBtn"));
  settle();
  EXPECT_EQ(topScreen(), "Root");
}

// A tapped pending notification reads the task list again and opens the first current task it
// lists for notifications; any other notification does nothing.
TEST_F(NotificationsViewControllerTest, APendingNotificationOpensThePendingTask) {
  platform::UIStoryboard::registerScene("Main", "SurveyViewController",
                                        [] { return std::make_shared<SurveyDouble>(); });
  backEnd.reply("GET", "notifications/list",
                ScriptedReply(200, nlohmann::json{{"data",
                                                   {{"notificationsList",
                                                     {notification("Welcome to the study", "2024-12-30T10:00:00.000+0000"),
                                                      notification("You have a pending survey",
                                                                   "2024-12-30T10:00:00.000+0000", true)}}}}}
                                       .dump()));
  backEnd.reply("GET", "qir/patient/task-list",
                ScriptedReply(200, nlohmann::json{{"data",
                                                   {{"list",
                                                     {{{"taskId", 211}, {"taskName", "Itch Survey"}, {"taskStatus", "upcoming"}},
                                                      {{"taskId", 101}, {"taskName", "POEM"}, {"taskStatus", "current"}},
                                                      {{"taskId", 102}, {"taskName", "Itch Survey"}, {"taskStatus", "current"},
                                                       {"taskPercentage", 40}}}},
                                                    {"totalProgress", 10}}}}
                                       .dump()));
  auto list = openList();
  awaitReply(*list);
  list->notificationTableView->simulateTapRow({0, 0});
  settle();
  EXPECT_EQ(navigation->topViewController(), list) << "not a pending notification";
  EXPECT_EQ(backEnd.requests().size(), 1u);

  list->notificationTableView->simulateTapRow({0, 1});
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return topScreen() == "SurveyViewController"; }));
  EXPECT_EQ(backEnd.requests().back().path, "/api/qir/patient/task-list");
  auto survey = std::dynamic_pointer_cast<SurveyDouble>(navigation->topViewController());
  ASSERT_TRUE(survey && survey->launch);
  EXPECT_EQ(survey->launch->surveyId, "101") << "home lists POEM first";
  EXPECT_EQ(survey->launch->surveyTitle, "Patient-Oriented Eczema Measure");
}

TEST_F(NotificationsViewControllerTest, APendingNotificationOfflineAsksForTheInternet) {
  backEnd.reply("GET", "notifications/list",
                ScriptedReply(200, nlohmann::json{{"data",
                                                   {{"notificationsList",
                                                     {notification("Pending survey", "2024-12-30T10:00:00.000+0000", true)}}}}}
                                       .dump()));
  auto list = openList();
  awaitReply(*list);
  platform::Reachability::shared().setReachable(false);
  list->notificationTableView->simulateTapRow({0, 0});
  settle();
  platform::Reachability::shared().setReachable(true);
  EXPECT_EQ(driver.currentAlert() ? driver.alert()->title.value_or("") : "(no alert)", "Please Connect to Internet!");
  EXPECT_EQ(alertButton(), "Retry");
  EXPECT_EQ(backEnd.requests().size(), 1u) << "nothing is sent offline";
}

TEST(PendingTaskToOpen, TheFirstCurrentTaskHomeOpensBelowAHundredPercent) {
  const auto task = [](std::optional<std::int64_t> id, const char* name, const char* status,
                       std::optional<std::int64_t> percentage = std::nullopt) {
    TaskList row;
    row.taskID = id;
    row.taskName = name;
    row.taskStatus = status;
    row.taskPercentage = percentage;
    return row;
  };
  using Pending = NotificationViewModel::PendingTask;
  const struct {
    const char* name;
    std::vector<TaskList> tasks;
    std::optional<Pending> opened;
  } cases[] = {
      {"empty", {}, std::nullopt},
      {"upcoming and overdue pass",
       {task(1, "Itch Survey", "upcoming"), task(2, "Itch Survey", "overdue"), task(3, "Photographs", "current")},
       Pending{"3", "Photographs"}},
      {"POEM, first as on home", {task(4, "POEM", "current"), task(5, "Itch Survey", "current")},
       Pending{"4", "POEM"}},
      {"a name home does not open", {task(9, "Weekly check-in", "current"), task(5, "Voice diary", "current")},
       Pending{"5", "Voice diary"}},
      {"done at 100", {task(6, "Medication usage", "current", 100), task(7, "Study Drug Log", "current", 99)},
       Pending{"7", "Study Drug Log"}},
      {"adverse events in any capitals, no id", {task(std::nullopt, "ADVERSE Events", "current")},
       Pending{"0", "ADVERSE Events"}},
      {"Current in capitals is no state", {task(8, "Itch Survey", "Current")}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NotificationViewModel::pendingTaskToOpen(c.tasks, isAcceptedTaskName), c.opened) << c.name;
  }
}

TEST_F(NotificationsViewControllerTest, RowsAreAsTallAsTheirWrappedTitles) {
  backEnd.reply(
      "GET", "notifications/list",
      ScriptedReply(200, nlohmann::json{{"data",
                                         {{"notificationsList",
                                           {notification("Short", "2024-12-30T10:00:00.000+0000"),
                                            notification("Your weekly Itch Numerical Rating Scale survey is due today",
                                                         "2024-12-30T10:00:00.000+0000")}}}}}
                             .dump()));
  auto list = openList();
  awaitReply(*list);
  auto& table = *list->notificationTableView;
  ASSERT_EQ(table.numberOfRows(0), 2);
  for (int row = 0; row < 2; ++row) {
    auto cell = std::dynamic_pointer_cast<NotificationsTableViewCell>(table.cellForRow({0, row}));
    ASSERT_TRUE(cell) << row;
    const auto& title = *cell->notiTitleLbl;
    EXPECT_GE(title.bounds().height(), title.sizeThatFits({title.bounds().width(), 10000}).height) << row;
    // The card holds the title and the line below it, and the row holds the card.
    EXPECT_LE(title.frame().maxY(), cell->desLbl->frame().minY()) << row;
    EXPECT_LE(cell->contentsView->frame().maxY(), table.rectForRow({0, row}).height()) << row;
  }
  EXPECT_GT(table.rectForRow({0, 1}).height(), table.rectForRow({0, 0}).height());
}

TEST_F(NotificationsViewControllerTest, FailuresShowTheirAlertAndLeaveTheListEmpty) {
  struct Case {
    ScriptedReply reply;
    const char* title;
  };
  const Case cases[] = {
      {ScriptedReply(200, R"({"data":{"notificationsList":[{"id":1}]}})"),
       "Request is taking longer than expected. Please try restarting the app or check your internet connection"},
      {ScriptedReply(200, R"({"error":{"code":500,"message":"The Internet is down"}})"),
       "Please check network connection"},
      {ScriptedReply(200, R"({"data":{"notificationsList":[]}})"), "(no alert)"},
  };
  for (const auto& c : cases) {
    backEnd.reply("GET", "notifications/list", c.reply);
    auto list = openList();
    awaitReply(*list);
    EXPECT_EQ(driver.currentAlert() ? driver.alert()->title.value_or("") : "(no alert)", c.title);
    EXPECT_EQ(alertButton(), driver.currentAlert() ? "Retry" : "(none)");
    EXPECT_EQ(list->notificationTableView->numberOfRows(0), 0);
    if (driver.currentAlert()) dismissAlert();
  }
}

}  // namespace
}  // namespace app
