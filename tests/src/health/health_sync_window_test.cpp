#include "src/health/health_sync_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/foundation/date_formatter.h"

namespace app {
namespace {

using platform::Date;

constexpr double march8 = 1709856000;  // 2024-03-08 00:00 UTC

platform::Calendar calendarIn(const char* zone) {
  return platform::Calendar(*platform::TimeZone::withIdentifier(zone), platform::Locale("en_US_POSIX"));
}

std::string dayText(const platform::Calendar& calendar, Date day) {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setTimeZone(calendar.timeZone());
  formatter.setDateFormat("yyyy-MM-dd HH:mm");
  return formatter.string(day);
}

TEST(HealthSyncWindowTest, DailySyncSendsTheThirtyDaysBeforeTodayAndAfterAZoneChangeEveryDaySent) {
  struct Row {
    const char* name;
    const char* zone;
    double hoursFromMarch8;
    std::optional<SentHealthDays> sent;
    const char* first;
    const char* last;
  };
  const auto sent = [](const char* firstDay, const char* zone) { return SentHealthDays{"5307", firstDay, zone}; };
  const Row rows[] = {
      {"nothing sent yet", "UTC", 10, std::nullopt, "2024-02-07 00:00", "2024-03-07 00:00"},
      {"just after midnight", "UTC", 0.01, std::nullopt, "2024-02-07 00:00", "2024-03-07 00:00"},
      {"sent in this zone long ago: thirty days still", "UTC", 10, sent("2023-12-01", "UTC"), "2024-02-07 00:00",
       "2024-03-07 00:00"},
      {"a zone east, where the day has turned", "Asia/Tokyo", 20, sent("2024-01-01", "Asia/Tokyo"),
       "2024-02-08 00:00", "2024-03-08 00:00"},
      {"a zone west, where it has not", "America/New_York", 3, std::nullopt, "2024-02-06 00:00", "2024-03-06 00:00"},
      {"across a change to summer time", "America/New_York", 24 * 7 + 10, std::nullopt, "2024-02-14 00:00",
       "2024-03-14 00:00"},
      {"moved east: from the first day's name", "Asia/Tokyo", 10, sent("2024-01-15", "UTC"), "2024-01-15 00:00",
       "2024-03-07 00:00"},
      {"moved west: from the day the first day's midnight falls on", "America/New_York", 20,
       sent("2024-01-15", "UTC"), "2024-01-14 00:00", "2024-03-07 00:00"},
      {"a day east, over the date line", "Pacific/Kiritimati", 10, sent("2024-01-15", "Pacific/Honolulu"),
       "2024-01-15 00:00", "2024-03-08 00:00"},
      {"first sent within the thirty days", "Asia/Tokyo", 10, sent("2024-03-01", "UTC"), "2024-02-07 00:00",
       "2024-03-07 00:00"},
      {"sent in a zone this phone does not know", "UTC", 10, sent("2024-01-15", "Mars/Olympus"), "2024-01-13 00:00",
       "2024-03-07 00:00"},
  };
  for (const Row& row : rows) {
    const auto calendar = calendarIn(row.zone);
    const auto window = HealthSyncWindow::daily(calendar, Date(march8 + row.hoursFromMarch8 * 3600), row.sent);
    EXPECT_EQ(dayText(calendar, window.first), row.first) << row.name;
    EXPECT_EQ(dayText(calendar, window.last), row.last) << row.name;
  }
}

TEST(HealthSyncWindowTest, ManualSyncReachesThirtyDaysBackAndTomorrow) {
  const auto calendar = calendarIn("UTC");
  const auto window = HealthSyncWindow::manual(calendar, Date(march8 + 10 * 3600));
  EXPECT_EQ(dayText(calendar, window.first), "2024-02-07 00:00");
  EXPECT_EQ(dayText(calendar, window.last), "2024-03-09 00:00");

  const auto moved = calendarIn("America/New_York");
  const auto afterAMove =
      HealthSyncWindow::manual(moved, Date(march8 + 20 * 3600), SentHealthDays{"5307", "2024-01-15", "UTC"});
  EXPECT_EQ(dayText(moved, afterAMove.first), "2024-01-14 00:00");
  EXPECT_EQ(dayText(moved, afterAMove.last), "2024-03-09 00:00");
}

}  // namespace
}  // namespace app
