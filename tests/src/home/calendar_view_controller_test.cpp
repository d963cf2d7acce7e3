#include "src/home/calendar_view_controller.h"

#include "platform/foundation/user_defaults.h"
#include "src/base/navigation_flags.h"
#include "src/base/session_store.h"
#include "src/home/appointments_view_controller.h"
#include "src/components/calendar_cells.h"
#include "src/base/selected_date.h"
#include "tests/src/home/home_screen_test.h"

namespace app {
namespace {

// Wednesday 4 March 2026, 10:15 in Los Angeles.
constexpr platform::Date calendarWednesday(1'772'648'100);

class CalendarViewControllerTest : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    setDeviceZone("America/Los_Angeles");
    useTestClock(calendarWednesday);
    setSelectedDate(calendarWednesday);
    platform::UserDefaults::standard().set("2", SessionKey::studySelected);
    registerDouble("Calendar", "AppointmentsViewController");
  }
  void replyCalendar(const nlohmann::json& body, const std::string& study = "2") {
    backEnd.reply("GET", "appointment/getAppointmentsAndTasks/studyId=" + study,
                  testing_support::ScriptedReply(200, body.dump()));
  }
  std::shared_ptr<CalendarViewController> showCalendar() {
    auto calendar = showScene<CalendarViewController>("Calendar", "CalendarViewController");
    awaitReply(*calendar);
    return calendar;
  }
  std::vector<std::string> stripDays(CalendarViewController& calendar) {
    std::vector<std::string> days;
    for (int item = 0; item < 7; ++item) {
      auto cell = std::dynamic_pointer_cast<CalendarCell>(calendar.collectionView->cellForItem({0, item}));
      days.push_back(cell ? cell->dayOfMonth->text().value_or("") + cell->weekLbl->text().value_or("") : "?");
    }
    return days;
  }
  static nlohmann::json week() {
    return {{"data",
             {{{"id", 17},
               {"type", "appointment"},
               {"title", "Skin check"},
               {"description", "Bring your diary"},
               {"physician", "jo@study.org(Jo Lee)"},
               {"frequency", "Monthly"},
               {"startDate", "2026-03-05T23:30:00.000-0800"},
               {"startDateA", "2026-03-05 23:30:00.0"},
               {"endDateA", "2026-03-06 00:30:00.0"}},
              {{"id", 31},
               {"type", "task"},
               {"title", "Dermatology Life Quality Survey"},
               {"taskStatus", "current"},
               {"taskPercentage", 40},
               {"startDate", "2026-03-05T23:30:00.000-0800"}},
              {{"id", 32},
               {"type", "task"},
               {"title", "Itch Survey"},
               {"taskStatus", "upcoming"},
               {"startDate", "2026-03-06T10:00:00.000+0000"}}}}};
  }
};

TEST_F(CalendarViewControllerTest, StripShowsTheWeekOfTheSelectedDay) {
  replyCalendar({{"data", nlohmann::json::array()}});
  auto calendar = showCalendar();
  EXPECT_EQ(stripDays(*calendar), (std::vector<std::string>{"1S", "2M", "3T", "4W", "5T", "6F", "7S"}));
  EXPECT_EQ(calendar->monthLabel->text(), "March\n2026");
  auto selected = std::dynamic_pointer_cast<CalendarCell>(calendar->collectionView->cellForItem({0, 3}));
  ASSERT_TRUE(selected);
  EXPECT_EQ(selected->dayOfMonth->textColor(), platform::UIColor::white());
  EXPECT_TRUE(calendar->tableView->isHidden());
  EXPECT_FALSE(calendar->noDataFoundLbl->isHidden());

  ASSERT_TRUE(driver.tap("#previousWeek"));
  settle();
  EXPECT_EQ(stripDays(*calendar), (std::vector<std::string>{"22S", "23M", "24T", "25W", "26T", "27F", "28S"}));
  EXPECT_EQ(calendar->monthLabel->text(), "February\n2026");
}

TEST_F(CalendarViewControllerTest, TheSelectedDayIsHighlightedAtAnyHourOfIt) {
  replyCalendar({{"data", nlohmann::json::array()}});
  auto calendar = showCalendar();
  // Another screen moves the shared date within the same day, as the diaries' strips do.
  setSelectedDate(platform::Date(calendarWednesday.timeIntervalSince1970() + 9 * 3600));
  calendar->collectionView->reloadData();
  auto selected = std::dynamic_pointer_cast<CalendarCell>(calendar->collectionView->cellForItem({0, 3}));
  ASSERT_TRUE(selected);
  EXPECT_EQ(selected->dayOfMonth->textColor(), platform::UIColor::white());
}

TEST_F(CalendarViewControllerTest, ItemsAreListedOnTheirDayAndAppointmentsAtTheirTimeInTheDeviceZone) {
  replyCalendar(week());
  auto calendar = showCalendar();
  calendar->collectionView->simulateSelectItem({0, 4});  // Thursday 5 March
  settle();
  EXPECT_FALSE(calendar->tableView->isHidden());
  EXPECT_TRUE(shows("Skin check"));
  EXPECT_TRUE(shows("Dermatology Life Quality Survey"));
  EXPECT_FALSE(shows("Itch Survey"));
  auto appointment = std::dynamic_pointer_cast<EventCell>(calendar->tableView->cellForRow({0, 0}));
  auto task = std::dynamic_pointer_cast<EventTasksTableViewCell>(calendar->tableView->cellForRow({0, 1}));
  ASSERT_TRUE(appointment && task);
  EXPECT_EQ(appointment->timeLbl->text(), "11:30 pm");
  EXPECT_EQ(task->timeLbl->text(), "") << "a task is due on a day, at no time the participant chose";
  EXPECT_EQ(task->taskProgressLbl->text(), "Current");

  calendar->collectionView->simulateSelectItem({0, 5});  // Friday 6 March
  settle();
  EXPECT_TRUE(shows("Itch Survey"));
  EXPECT_FALSE(shows("Skin check"));
  EXPECT_TRUE(shows("Yet to start"));
}

TEST_F(CalendarViewControllerTest, TapsOpenTheAppointmentOrTheSurvey) {
  replyCalendar(week());
  auto calendar = showCalendar();
  calendar->collectionView->simulateSelectItem({0, 4});
  settle();
  calendar->tableView->simulateTapRow({0, 1});
  settle();
  ASSERT_EQ(topScreen(), "SurveyViewController");
  EXPECT_EQ(topDouble()->launch->surveyId, "31");
  EXPECT_EQ(topDouble()->launch->surveyTitle, "Dermatology Life Quality Index");
  EXPECT_TRUE(isFromSideMenu);

  navigation->popToRootViewController(false);
  awaitReply(*calendar);
  platform::UIStoryboard::registerScene("Calendar", "AppointmentsViewController",
                                        [] { return std::make_shared<AppointmentsViewController>(); });
  backEnd.reply("GET", "admin/getActiveStudyTeam", testing_support::ScriptedReply(200, R"({"data":[]})"));
  calendar->tableView->simulateTapRow({0, 0});
  settle();
  auto opened = std::dynamic_pointer_cast<AppointmentsViewController>(navigation->topViewController());
  ASSERT_TRUE(opened);
  EXPECT_FALSE(opened->isNewAppointment);
  EXPECT_EQ(opened->appointmentID, "17");
  EXPECT_EQ(opened->titleData, "Skin check");
  EXPECT_EQ(opened->descriptionStr, "Bring your diary");
  EXPECT_EQ(opened->memberEmail, "jo@study.org(Jo Lee)");
  EXPECT_EQ(opened->frequencyStr, "Monthly");
  EXPECT_EQ(opened->startDateA, "2026-03-05 23:30:00.0");
  for (const char* secret : {"Skin check", "Bring your diary", "jo@study.org"}) {
    EXPECT_FALSE(loggedLineContaining(secret)) << secret;
  }
}

TEST_F(CalendarViewControllerTest, AFailureShowsItsTextAndKeepsTheDay) {
  platform::UserDefaults::standard().set("14", SessionKey::studySelected);
  replyCalendar({{"status", "ok"}}, "14");
  auto calendar = showScene<CalendarViewController>("Calendar", "CalendarViewController");
  EXPECT_EQ(alertTitle(), "No Data found");
  EXPECT_EQ(driver.alert()->buttons, std::vector<std::string>{"Retry"});
}

TEST_F(CalendarViewControllerTest, AddButtonOpensANewAppointment) {
  replyCalendar(week());
  auto calendar = showCalendar();
  platform::UIStoryboard::registerScene("Calendar", "AppointmentsViewController",
                                        [] { return std::make_shared<AppointmentsViewController>(); });
  backEnd.reply("GET", "admin/getActiveStudyTeam", testing_support::ScriptedReply(200, R"({"data":[]})"));
  ASSERT_TRUE(driver.tap("#addEventBtn"));
  settle();
  auto opened = std::dynamic_pointer_cast<AppointmentsViewController>(navigation->topViewController());
  ASSERT_TRUE(opened);
  EXPECT_TRUE(opened->isNewAppointment);
  EXPECT_TRUE(isFromSideMenu);
}

}  // namespace
}  // namespace app
