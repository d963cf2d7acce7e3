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

TEST(HealthSyncWindowTest, DailySyncSendsTheDaysTheStoreMayStillChangeAndAnyNotYetConfirmed) {
  struct Row {
    const char* name;
    const char* zone;
    double hoursFromMarch8;
    std::optional<const char*> confirmed;  // midnight of the last day confirmed, in the zone
    const char* first;
    const char* last;
  };
  const Row rows[] = {
      {"never confirmed", "UTC", 10, std::nullopt, "2024-02-29 00:00", "2024-03-07 00:00"},
      {"yesterday confirmed: still a week back", "UTC", 10, "2024-03-07", "2024-02-29 00:00", "2024-03-07 00:00"},
      {"confirmed within the week", "UTC", 10, "2024-03-04", "2024-02-29 00:00", "2024-03-07 00:00"},
      {"confirmed ten days back", "UTC", 10, "2024-02-27", "2024-02-28 00:00", "2024-03-07 00:00"},
      {"confirmed long ago: thirty days at most", "UTC", 10, "2023-12-01", "2024-02-07 00:00", "2024-03-07 00:00"},
      {"confirmed after yesterday (the clock went back)", "UTC", 10, "2024-03-09", "2024-02-29 00:00",
       "2024-03-07 00:00"},
      {"just after midnight", "UTC", 0.01, std::nullopt, "2024-02-29 00:00", "2024-03-07 00:00"},
      {"a zone east, where the day has turned", "Asia/Tokyo", 20, "2024-03-08", "2024-03-01 00:00",
       "2024-03-08 00:00"},
      {"a zone west, where it has not", "America/New_York", 3, std::nullopt, "2024-02-28 00:00", "2024-03-06 00:00"},
      {"across a change to summer time", "America/New_York", 24 * 7 + 10, std::nullopt, "2024-03-07 00:00",
       "2024-03-14 00:00"},
  };
  for (const Row& row : rows) {
    const auto calendar = calendarIn(row.zone);
    std::optional<Date> confirmed;
    if (row.confirmed) {
      platform::DateFormatter formatter;
      formatter.setLocale(platform::Locale("en_US_POSIX"));
      formatter.setTimeZone(calendar.timeZone());
      formatter.setDateFormat("yyyy-MM-dd");
      confirmed = formatter.date(*row.confirmed);
      ASSERT_TRUE(confirmed) << row.name;
    }
    const auto window = HealthSyncWindow::daily(calendar, Date(march8 + row.hoursFromMarch8 * 3600), confirmed);
    EXPECT_EQ(dayText(calendar, window.first), row.first) << row.name;
    EXPECT_EQ(dayText(calendar, window.last), row.last) << row.name;
  }
}

TEST(HealthSyncWindowTest, ManualSyncReachesThirtyDaysBackAndTomorrow) {
  const auto calendar = calendarIn("UTC");
  const auto window = HealthSyncWindow::manual(calendar, Date(march8 + 10 * 3600));
  EXPECT_EQ(dayText(calendar, window.first), "2024-02-07 00:00");
  EXPECT_EQ(dayText(calendar, window.last), "2024-03-09 00:00");
}

}  // namespace
}  // namespace app
