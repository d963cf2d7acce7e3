// The days a participant sees, by the phone's zone: the week's tasks on home, the calendar's
// days and the study-drug log's doses all fall on the study's days, west of UTC and east of it;
// twelve hours or more ahead of UTC (Auckland, Kiritimati) every one of them shows a day late.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/device.h"
#include "platform/foundation/locale.h"
#include "platform/foundation/time_zone.h"
#include "server/participation.h"
#include "server/study_state.h"
#include "src/home/home_view_model.h"
#include "src/network/records/task_list_data_model.h"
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

// The status of week 1's tasks on every hour of the days a phone shows for them: its first day
// (the calendar's) and the day it is "Available till" (home's), in each zone of the study's list,
// the zones of the table above and the westernmost and easternmost zones the study's days are
// written for. Open on every one of those hours; overdue once that last day has ended everywhere.
TEST_F(StudyServerDaysTest, AWeeksTasksAreOpenOnEveryHourOfTheDaysAPhoneShowsForThem) {
  signUp();
  enrol();
  std::int64_t firstDay = 0;
  {
    std::lock_guard guard(server->state().lock());
    const auto rows = server->state().database().query("SELECT enrolled_at FROM enrolments");
    ASSERT_EQ(rows.size(), 1u);
    firstDay = study_server::firstStudyDay(study_server::integerOf(rows[0][0]));
  }
  const auto reply =
      platform::JSONDecoder::decode<app::TaskListDataModel>(call("GET", "/api/qir/patient/task-list")->body);
  ASSERT_TRUE(reply);
  std::optional<app::TaskList> poem;
  for (const auto& task : reply.value().data.list) {
    if (task.taskID == 101) poem = task;
  }
  ASSERT_TRUE(poem && poem->startDate && poem->dueDate);

  std::vector<std::string> zones = data("GET", "/api/notifications/timezones").get<std::vector<std::string>>();
  ASSERT_FALSE(zones.empty());
  for (const char* more : {"Asia/Kolkata", "Pacific/Auckland", "Pacific/Kiritimati", "Etc/GMT+12", "Etc/GMT-11"}) {
    zones.push_back(more);
  }
  for (const std::string& zone : zones) {
    SCOPED_TRACE(zone);
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = zone});
    const std::string dateLine = app::HomeViewModel().dateLine(*poem, app::TaskRowKind::current);
    ASSERT_TRUE(dateLine.starts_with("Available till ")) << dateLine;
    platform::DateFormatter local;
    local.setLocale(platform::Locale("en_US_POSIX"));
    local.setDateFormat("MM/dd/yyyy");
    const auto lastDay = local.date(dateLine.substr(std::string("Available till ").size()));
    ASSERT_TRUE(lastDay) << dateLine;
    // Home's last day is the week's due day, the one the flare home and the survey list show.
    EXPECT_EQ(dayIn(zone, *lastDay), dayIn(zone, instantOf(*poem->dueDate)));
    for (const platform::Date shownDay : {instantOf(*poem->startDate), *lastDay}) {
      const std::string shown = dayIn(zone, shownDay);
      local.setDateFormat("yyyy-MM-dd");
      const platform::Date midnight = local.date(shown).value();
      for (platform::Date hour = midnight; dayIn(zone, hour) == shown; hour = hour.addingTimeInterval(3600)) {
        const auto at = static_cast<std::int64_t>(hour.timeIntervalSince1970());
        EXPECT_STREQ(study_server::weeklyTaskStatus(firstDay, at, false), "current") << shown << " at " << at;
      }
    }
  }
  platform::Device::reset();
  // The last day ends last twelve hours behind UTC: the week closes there and then.
  const std::int64_t lastDayEndsWest = firstDay + 7 * day + 12 * 3600;
  EXPECT_STREQ(study_server::weeklyTaskStatus(firstDay, lastDayEndsWest - 1, false), "current");
  EXPECT_STREQ(study_server::weeklyTaskStatus(firstDay, lastDayEndsWest, false), "overdue");
  EXPECT_STREQ(study_server::weeklyTaskStatus(firstDay, lastDayEndsWest, true), "completed");
}

// The task list at the real hour, its first week moved back by whole days: the week's tasks stay
// current until noon in UTC on the day after its last (the last day's end twelve hours behind
// UTC), and the next week's are current from noon in UTC on that last day (its first day's start
// twelve hours ahead), so for a day both weeks are open.
TEST_F(StudyServerDaysTest, TheListSaysWhichWeeksAreOpenAtEveryHourOfTheDay) {
  signUp();
  enrol();
  const std::int64_t now = std::time(nullptr);
  const bool afternoon = now % day >= 12 * 3600;
  const struct {
    int daysBack;  // the study's first day, this many days before today
    const char* firstWeek;
    const char* secondWeek;
  } rows[] = {
      {6, "current", afternoon ? "current" : "upcoming"},
      {7, afternoon ? "overdue" : "current", "current"},
      {8, "overdue", "current"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.daysBack);
    {
      std::lock_guard guard(server->state().lock());
      server->state().database().run("UPDATE enrolments SET enrolled_at = ?1",
                                     {now - now % day - row.daysBack * day + 3600});
    }
    const json list = data("GET", "/api/qir/patient/task-list")["list"];
    std::map<std::int64_t, std::string> statuses;
    for (const json& task : list) statuses[task["taskId"].get<std::int64_t>()] = task["taskStatus"];
    EXPECT_EQ(statuses[101], row.firstWeek) << list.dump();
    EXPECT_EQ(statuses[201], row.secondWeek) << list.dump();
  }
}

// A day a participant picks or writes is taken up to the day that is today furthest east
// (UTC+14), never by the server's own day in UTC, and kept as written: at 11:00 in UTC it is
// already tomorrow in Kiritimati. A date answer names its day as its noon in UTC; a date of birth
// is a day of its own; a health day comes with its date or is refused; a note is listed at the
// clock where it was written.
TEST_F(StudyServerDaysTest, ADayIsTakenUpToTodayAnywhereAndKeptAsTheParticipantGaveIt) {
  const std::int64_t now = std::time(nullptr);
  const std::int64_t moment = (now / day + 1) * day + 11 * 3600;
  study_server::StudyState::moveClockOn(moment - now);
  struct ClockBack {
    ~ClockBack() { study_server::StudyState::resetClock(); }
  } clockBack;
  const std::int64_t kiritimatiToday = moment / day + 1;
  const auto asBorn = [](std::int64_t days) {
    const std::string text = utcDay(days * day);
    return text.substr(5, 2) + "/" + text.substr(8, 2) + "/" + text.substr(0, 4);
  };
  const auto registered = [this](const std::string& email, const std::string& born) {
    const auto reply = call("POST", "/api/qir/registerUser",
                            {{"email", email}, {"password", "Secret#12"}, {"dateOfBirth", born}});
    return reply ? reply->status : 0;
  };
  EXPECT_EQ(registered("kiritimati@example.org", asBorn(kiritimatiToday)), 200) << "born today in Kiritimati";
  EXPECT_EQ(registered("tomorrow@example.org", asBorn(kiritimatiToday + 1)), 400) << "a day to come everywhere";

  signUp();
  enrol();
  const std::string eventPath = "/api/adverseEventAnswers/save";
  const json eventId = data("POST", eventPath, {{"forward", "NONE"}, {"answer", ""}})["adverseEventId"];
  data("POST", eventPath, {{"adverseEventId", eventId.dump()}, {"forward", "TRUE"}, {"answer", "Rash"}});
  const auto onsetStatus = [&](std::int64_t days) {
    const std::string noon = std::to_string((days * day + day / 2) * 1000);
    const auto reply =
        call("POST", eventPath, {{"adverseEventId", eventId.dump()}, {"forward", "TRUE"}, {"answer", noon}});
    return reply ? reply->status : 0;
  };
  EXPECT_EQ(onsetStatus(kiritimatiToday + 1), 400) << "an onset to come everywhere";
  EXPECT_EQ(onsetStatus(kiritimatiToday), 200) << "an onset picked today in Kiritimati";

  const auto health = call("POST", "/api/appleHealth/saveAppleHeathAndSleepData",
                           json::array({{{"date", " "}, {"steps", "400"}}}));
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 400) << "a day without its date is no day of the participant's";
  EXPECT_TRUE(data("GET", "/api/appleHealth/getPatientAppleHeathInfo/1/1").empty());

  data("POST", "/api/userTextDiary/saveUserTextDiary",
       {{"date", "2026-12-16T08:05:00.000+0900"}, {"text", "Calmer"}, {"title", "Morning"}, {"studyId", "1"}});
  data("POST", "/api/userTextDiary/saveUserTextDiary", {{"date", "soon"}, {"text", "Itchy"}, {"title", "Evening"}});
  const json notes = data("GET", "/api/userTextDiary/getUserTextDiaries/1");
  ASSERT_EQ(notes.size(), 2u);
  std::map<std::string, std::string> dates;
  for (const json& note : notes) dates[note["title"]] = note["date"];
  EXPECT_EQ(dates["Morning"], "2026-12-16 08:05:00.000") << "Tokyo's clock, which reads the 16th";
  EXPECT_EQ(dates["Evening"].substr(0, 10), utcDay(moment)) << "no moment sent: its arrival in UTC";
}

// A voice note is listed on its own list alone: the diary's, or the flare list of the day the study
// filed it under, that day as the study's zone splits days (Kiritimati's here) at the moment it
// arrived, whatever day it is in UTC or on the phone. Half a minute either side of the study's
// midnight, two flare notes fall on two days.
TEST_F(StudyServerDaysTest, AFlareVoiceNoteIsListedOnTheStudysDayItArrivedOnAndADiaryNoteInTheDiaryAlone) {
  zone = "Pacific/Kiritimati";
  restart();
  const std::int64_t now = std::time(nullptr);
  // 09:59:30 in UTC: 23:59:30 in Kiritimati.
  const std::int64_t beforeMidnight = (now / day + 1) * day + 10 * 3600 - 30;
  study_server::StudyState::moveClockOn(beforeMidnight - now);
  struct ClockBack {
    ~ClockBack() { study_server::StudyState::resetClock(); }
  } clockBack;
  signUp();
  enrol(false);
  const std::string flareUpload = "/api/flareTask/uploadUserFlareVoice";
  data("POST", "/api/userVoiceDiary/qirUploadUserVoice", {{"title", "Morning itch"}});
  data("POST", flareUpload, {{"title", "Before midnight"}});
  study_server::StudyState::moveClockOn(60);
  data("POST", flareUpload, {{"title", "After midnight"}});

  const auto titles = [this](const std::string& path) {
    std::vector<std::string> listed;
    for (const json& note : data("GET", path)) listed.push_back(note["title"]);
    return listed;
  };
  const std::string flareList = "/api/flareTask/getUserFlareVoiceDiaries/1/";
  const std::string kiritimatiDay = dayIn("Pacific/Kiritimati", platform::Date(static_cast<double>(beforeMidnight)));
  const std::string nextKiritimatiDay = utcDay(beforeMidnight + day);
  ASSERT_EQ(kiritimatiDay, utcDay(beforeMidnight));
  EXPECT_EQ(titles("/api/userVoiceDiary/getUserVoiceDiaries/1"), std::vector<std::string>{"Morning itch"});
  EXPECT_EQ(titles(flareList + kiritimatiDay), std::vector<std::string>{"Before midnight"});
  EXPECT_EQ(titles(flareList + nextKiritimatiDay), std::vector<std::string>{"After midnight"});
  EXPECT_TRUE(titles(flareList + utcDay(beforeMidnight - day)).empty());
  {
    std::lock_guard guard(server->state().lock());
    const auto filed = server->state().database().query(
        "SELECT json_extract(fields, '$.title'), json_extract(fields, '$.flareDay') FROM records "
        "WHERE kind = 'voiceNote' ORDER BY id");
    ASSERT_EQ(filed.size(), 3u);
    EXPECT_EQ(study_server::textOf(filed[1][1]), kiritimatiDay);
    EXPECT_EQ(study_server::textOf(filed[2][1]), nextKiritimatiDay);
  }
  for (const char* unreadable : {"16-12-2026", "2026-13-01", "today", "2026-12-16x"}) {
    const auto reply = call("GET", flareList + unreadable);
    ASSERT_TRUE(reply) << unreadable;
    EXPECT_EQ(reply->status, 400) << unreadable;
    EXPECT_EQ(json::parse(reply->body)["error"]["message"], "The day of a flare voice list must read as yyyy-MM-dd")
        << unreadable;
  }
}

}  // namespace
}  // namespace study_server_test
