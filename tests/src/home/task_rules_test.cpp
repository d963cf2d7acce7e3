#include <gtest/gtest.h>

#include "platform/foundation/device.h"
#include "src/base/error_alert_title.h"
#include "src/home/home_view_model.h"
#include "src/base/reply_dates.h"
#include "src/home/task_rules.h"
#include "tests/src/home/home_screen_test.h"

namespace app {
namespace {

TEST(TaskRules, RoutesByNameAndSegment) {
  struct Case {
    const char* name;
    SegmentType segment;
    const char* identifier;  // "" when nothing opens
    const char* title;
    bool animated;
  };
  const Case cases[] = {
      {"POEM", SegmentType::Pending, "SurveyViewController", "Patient-Oriented Eczema Measure", true},
      {"DLQI", SegmentType::Flare, "SurveyViewController", "Dermatology Life Quality Index", true},
      {"nrs PAIN", SegmentType::Pending, "SurveyViewController", "Pain Numerical Rating Score", true},
      {"nrs itch", SegmentType::Pending, "", "", true},
      {"Study Drug Log", SegmentType::Pending, "DrugLogListingViewController", "", true},
      {"Study Drug Log", SegmentType::Flare, "", "", true},
      {"ADVERSE Events", SegmentType::Pending, "AddSideEffectViewController", "", false},
      {"adverse events", SegmentType::Flare, "", "", true},
      {"Voice diary", SegmentType::Flare, "MyDiaryViewController", "", true},
      {"Photographs", SegmentType::Pending, "PhotographViewController", "", true},
      {"POEM", SegmentType::Completed, "", "", true},
  };
  for (const Case& c : cases) {
    const auto route = routeForTask(c.name, c.segment);
    ASSERT_EQ(route.has_value(), *c.identifier != '\0') << c.name;
    if (!route) continue;
    EXPECT_EQ(route->identifier, c.identifier) << c.name;
    EXPECT_EQ(route->surveyTitle.value_or(""), c.title) << c.name;
    EXPECT_EQ(route->animated, c.animated) << c.name;
  }
}

TEST(TaskRules, AcceptsOnlyTheListedNames) {
  EXPECT_TRUE(isAcceptedTaskName("Voice diary"));
  EXPECT_TRUE(isAcceptedTaskName("ADVERSE EVENTS"));
  EXPECT_FALSE(isAcceptedTaskName("POEM - eczema questionnaire"));
  EXPECT_FALSE(isAcceptedTaskName("nrs pain"));
}

TEST(TaskRules, AlertTitleByTheWordsOfTheMessage) {
  EXPECT_EQ(alertTitleForError("The Request Timed out.", ErrorTitleList::network), "Network connection was lost");
  EXPECT_EQ(alertTitleForError("The Internet connection appears to be offline.", ErrorTitleList::network),
            "Please check network connection");
  EXPECT_EQ(alertTitleForError("JSON could not be serialized: network", ErrorTitleList::network),
            "Request is taking longer than expected. Please try restarting the app or check your internet connection");
  EXPECT_EQ(alertTitleForError("No Data found", ErrorTitleList::network),
            "Request is taking longer than expected. Please try restarting the app or check your internet connection");
}

TEST(TaskRules, OrdinalDays) {
  const std::pair<int, const char*> days[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                              {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                              {22, "22nd"}, {23, "23rd"}, {30, "30th"}, {31, "31st"}};
  for (const auto& [day, text] : days) EXPECT_EQ(dayWithOrdinal(day), text) << day;
}

class TaskRowDates : public testing_support::AppTest {
 protected:
  static void inZone(const std::string& zone) { setDeviceZone(zone); }
  static std::string dateOf(std::optional<std::string> graceEndDate) {
    TaskList task;
    task.graceEndDate = std::move(graceEndDate);
    return HomeViewModel().dateLine(task, TaskRowKind::overdue).substr(std::string("Available till ").size());
  }
};

TEST_F(TaskRowDates, ShowsTheDayOfTheDeviceZoneWithTheCalendarYear) {
  inZone("UTC");
  EXPECT_EQ(dateOf("2024-03-05T14:30:00.000+0000"), "03/05/2024");
  // The week-based year would read 2025 here.
  EXPECT_EQ(dateOf("2024-12-30T10:00:00.000+0000"), "12/30/2024");
  inZone("Pacific/Kiritimati");
  EXPECT_EQ(dateOf("2024-03-05T14:30:00.000+0000"), "03/06/2024");
}

TEST_F(TaskRowDates, MissingOrUnreadableDatesShowToday) {
  inZone("UTC");
  useTestClock(platform::Date(1'772'712'000));  // 5 March 2026 12:00 UTC
  EXPECT_EQ(dateOf(std::nullopt), "03/05/2026");
  EXPECT_EQ(dateOf("05.03.2024"), "03/05/2026");
}

}  // namespace
}  // namespace app
