#include "src/messages/notifications_view_controller.h"

#include <gmock/gmock.h>

#include "src/base/date_helpers.h"
#include "src/messages/notifications_table_view_cell.h"
#include "tests/src/messages/messages_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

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
  // Until the list shows rows or an alert; an empty list shows neither, so it waits a moment.
  void awaitReply(NotificationsViewController& list) {
    testing_support::waitOnMainLoop(
        [&] { return list.notificationTableView->numberOfRows(0) > 0 || driver.currentAlert() != nullptr; }, 0.5);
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

  list->notificationTableView->simulateTapRow({0, 0});
  settle();
  EXPECT_TRUE(loggedLineContaining("Itch Survey"));
  EXPECT_EQ(navigation->topViewController(), list) << "a notification opens nothing";

  ASSERT_TRUE(driver.tap("#backBtn"));
  settle();
  EXPECT_EQ(topScreen(), "Root");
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
