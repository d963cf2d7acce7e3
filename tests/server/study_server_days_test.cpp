// The days a participant sees, by the phone's zone: the week's tasks on home, the calendar's
// days and the study-drug log's doses all fall on the study's days, west of UTC and east of it;
// twelve hours or more ahead of UTC (Auckland, Kiritimati) every one of them shows a day late.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/foundation/date_formatter.h"
#include "platform/foundation/locale.h"
#include "platform/foundation/time_zone.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

constexpr std::int64_t day = 24 * 60 * 60;

// The instant a reply's "2026-12-13T12:00:00.000+0000" names.
platform::Date instantOf(const std::string& text) {
  std::tm parts{};
  int offset = 0;
  EXPECT_EQ(std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.000%5d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                        &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &offset),
            7)
      << text;
  EXPECT_EQ(offset, 0) << text;
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  return platform::Date(static_cast<double>(timegm(&parts)));
}

// The day of an instant on a phone in `zone`, as the app's screens read it.
std::string dayIn(const std::string& zone, platform::Date instant) {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setTimeZone(platform::TimeZone::withIdentifier(zone).value());
  formatter.setDateFormat("yyyy-MM-dd");
  return formatter.string(instant);
}

std::string utcDay(std::int64_t seconds) {
  const std::time_t time = seconds;
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

class StudyServerDaysTest : public StudyServerTest {};

TEST_F(StudyServerDaysTest, HomeTheCalendarAndTheDrugLogShowTheStudysDaysInEveryZone) {
  signUp();
  enrol();
  // Enrolled yesterday at 22:54 in UTC: the study's first day is yesterday, while east of UTC the
  // phone's clock already read today (04:24 in Kolkata).
  const std::int64_t now = std::time(nullptr);
  const std::int64_t enrolled = now - now % day - day + 22 * 3600 + 54 * 60;
  {
    std::lock_guard guard(server->state().lock());
    server->state().database().run("UPDATE enrolments SET enrolled_at = ?1", {enrolled});
  }
  const std::string firstDay = utcDay(enrolled);
  const std::string nextDay = utcDay(enrolled + day);
  const json tasks = data("GET", "/api/qir/patient/task-list")["list"];
  const json calendar = data("GET", "/api/appointment/getAppointmentsAndTasks/studyId=1");
  const json doses = data("GET", "/api/studyDrugLog/getStudyDrugLogByPatientId?patientId=1");
  json firstTask, firstCalendarDay;
  for (const json& task : tasks) {
    if (task["seqNumber"] == 1) firstTask = task;
  }
  for (const json& item : calendar) {
    if (item["type"] == "task" && (firstCalendarDay.is_null() || item["startDate"] < firstCalendarDay["startDate"])) {
      firstCalendarDay = item;
    }
  }
  ASSERT_FALSE(firstTask.is_null()) << tasks.dump();
  ASSERT_FALSE(firstCalendarDay.is_null()) << calendar.dump();
  ASSERT_EQ(doses.size(), 4u);

  const struct {
    const char* zone;
    std::string shown;  // the first study day, as the phone shows it
  } zones[] = {
      {"America/Los_Angeles", firstDay},
      {"UTC", firstDay},
      {"Asia/Kolkata", firstDay},
      {"Asia/Tokyo", firstDay},
      // Noon in UTC is already the next day there: every day a task names shows a day late.
      {"Pacific/Auckland", nextDay},
      {"Pacific/Kiritimati", nextDay},
  };
  for (const auto& [zone, shown] : zones) {
    SCOPED_TRACE(zone);
    EXPECT_EQ(dayIn(zone, instantOf(firstTask["startDate"])), shown) << "home's week 1";
    EXPECT_EQ(dayIn(zone, instantOf(firstCalendarDay["startDate"])), shown) << "the calendar's first day";
    EXPECT_EQ(dayIn(zone, platform::Date(doses[0]["startDate"].get<double>() / 1000)), shown) << "the first dose";
    for (std::size_t week = 1; week < doses.size(); ++week) {
      const double weekLater = doses[0]["startDate"].get<double>() / 1000 + static_cast<double>(week * 7 * day);
      EXPECT_EQ(doses[week]["startDate"].get<double>() / 1000, weekLater) << "dose " << week + 1 << " a week on";
    }
  }
}

}  // namespace
}  // namespace study_server_test
