// A pending survey opened from outside home against the study server, from the calendar's day
// list and from the notification list's reminder (the task home lists first), and answered there;
// and the calendar of a phone west of UTC, whose day before the study's first lists none of its tasks.
#include <gmock/gmock.h>

#include <ctime>

#include "server/database.h"

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

class TaskOpeningsWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "noor@example.org";
  static constexpr const char* password = "Secret#34";

  // Signs in, opens a survey by `opening`, answers its first two questions by `answering` and
  // keeps the third as the picture `picture`; the answer to the second as the server stored it.
  StoredAnswer answerSurvey(const std::vector<std::string>& opening, const std::vector<std::string>& answering,
                            const std::string& picture) {
    enrolThroughTheServer(email, password);
    std::vector<std::string> script = firstStart(email, password);
    script.insert(script.end(), opening.begin(), opening.end());
    script.insert(script.end(), answering.begin(), answering.end());
    script.push_back(snapshot(picture));
    EXPECT_EQ(walk(lines(script)), 0) << output;
    const auto stored = storedAnswers(folder / "server", "survey");
    return stored.contains(1) ? stored.at(1) : StoredAnswer{"(none)", "the second answer was not stored"};
  }
};

TEST_F(TaskOpeningsWalkTest, TheCalendarListsTheDaysTasksAndOpensASurvey) {
  const StoredAnswer second = answerSurvey(
      {"tap Calendar", "wait-for #addEventBtn", "wait-for-gone Loading", "wait-for Itch Survey",
       snapshot("calendar-1-tasks"), "tap Itch Survey"},
      {"wait-for Demo item I1", "tap #nextBtn", "wait-for Demo item I2", "tap d. Night", "tap #nextBtn",
       "wait-for Demo item I3"},
      "calendar-2-survey");
  EXPECT_EQ(second, (StoredAnswer{"30204", "Night"})) << second.description;
  const std::string day = printedAt("calendar-1-tasks");
  for (const char* row : {"POEM", "Itch Survey", "Photographs", "Current"}) EXPECT_THAT(day, HasSubstr(row)) << row;
}

// Five hours behind UTC, the study starting tomorrow: today lists nothing of it, and its first
// week's tasks are on the days of that week.
TEST_F(TaskOpeningsWalkTest, WestOfUTCTheDayBeforeTheStudysFirstListsNoTask) {
  enrolThroughTheServer(email, password);
  constexpr std::int64_t hours = 60 * 60;
  const std::time_t now = std::time(nullptr);
  const std::int64_t localToday = (static_cast<std::int64_t>(now) - 5 * hours) / (24 * hours) * (24 * hours);
  const std::int64_t firstStudyDayNoon = localToday + 24 * hours + 12 * hours;
  server->stop();
  study_server::Database(folder / "server" / "study.sqlite3")
      .run("UPDATE enrolments SET enrolled_at = ?1", {firstStudyDayNoon});
  ASSERT_TRUE(server->start()) << server->console();
  programSettings.push_back("VELM_TIME_ZONE=Etc/GMT+5");

  std::vector<std::string> script = firstStart(email, password);
  for (const std::string& line : std::vector<std::string>{
           "tap Calendar", "wait-for #addEventBtn", "wait-for-gone Loading", snapshot("calendar-3-day-before-the-study"),
           "tap #nextWeek", "wait-for POEM", snapshot("calendar-4-first-week")}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  const std::string dayBefore = printedAt("calendar-3-day-before-the-study");
  EXPECT_THAT(dayBefore, HasSubstr("Nothing is planned for this day"));
  EXPECT_THAT(dayBefore, Not(HasSubstr("POEM")));
  EXPECT_THAT(printedAt("calendar-4-first-week"), HasSubstr("Current"));
  // A task row shows no time of day: the server's noon in UTC is seven in the morning here.
  EXPECT_THAT(printedAt("calendar-4-first-week"), Not(HasSubstr("07:00 am")));

  // The server's days: each task item on a day of the study from its first, at noon in UTC.
  const nlohmann::json calendar = storedData(email, password, "GET", "appointment/getAppointmentsAndTasks/studyId=1");
  ASSERT_TRUE(calendar.is_array() && !calendar.empty()) << calendar.dump();
  char first[16];
  const std::time_t firstDay = firstStudyDayNoon;
  std::tm parts{};
  gmtime_r(&firstDay, &parts);
  std::strftime(first, sizeof first, "%Y-%m-%d", &parts);
  for (const auto& item : calendar) {
    const std::string start = item.value("startDate", "");
    EXPECT_GE(start.substr(0, 10), std::string(first)) << start;
    EXPECT_EQ(start.substr(10), "T12:00:00.000+0000") << start;
  }
}

// Home lists POEM first among the week's current tasks, at 0 %: the reminder opens it.
TEST_F(TaskOpeningsWalkTest, TheReminderOfTheWeeksTasksOpensThePendingSurvey) {
  const StoredAnswer second = answerSurvey(
      {"tap #notificationBtn", "wait-for You have pending tasks this week", "wait-for-gone Loading",
       snapshot("notifications-1-list"), "tap You have pending tasks this week"},
      {"wait-for Patient-Oriented Eczema Measure", "wait-for Demo item W1", "tap a. Better", "tap #nextBtn",
       "wait-for Demo item W2", "tap Yes", "tap #nextBtn", "wait-for Demo item W3"},
      "notifications-2-survey");
  EXPECT_THAT(printedAt("notifications-1-list"), HasSubstr("Welcome to the demo study"));
  EXPECT_THAT(printedAt("notifications-2-survey"), HasSubstr("Patient-Oriented Eczema Measure"));
  EXPECT_EQ(second, (StoredAnswer{"20201", "Yes"})) << second.description;
}

}  // namespace
}  // namespace e2e
