/*
 * Checks which days a sync covers, given the phone's calendar, the current time and the days the
 * back end already holds. The window's two ends are turned into text in the phone's own zone and
 * compared with the expected midnights. A held day matters through the zone it was split in: where
 * that zone's midnights differ from the phone's, the window stretches to cover the day again.
 * Everything is computed from fixed instants, so neither the real clock nor the device's zone
 * plays a part.
 */
#include "src/health/health_sync_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/foundation/date_formatter.h"

namespace app {
namespace {

using platform::Date;

constexpr double march8 = 1709856000;  // 2024-03-08 00:00 UTC

// The zone is dereferenced unchecked, so it must be one the platform knows. An unknown name such
// as "Mars/Olympus" may only go into a held day.
platform::Calendar calendarIn(const char* zone) {
  return platform::Calendar(*platform::TimeZone::withIdentifier(zone), platform::Locale("en_US_POSIX"));
}

// Formats in the calendar's own zone and includes the time, so a bound that is the right day but
// not its midnight fails too.
std::string dayText(const platform::Calendar& calendar, Date day) {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setTimeZone(calendar.timeZone());
  formatter.setDateFormat("yyyy-MM-dd HH:mm");
  return formatter.string(day);
}

HealthDayHeld held(const char* date, std::optional<std::string> zone) { return {date, std::move(zone)}; }

// Each row: the phone's zone and time, the days the back end holds, and the first and the last
// day the daily sync sends.
TEST(HealthSyncWindowTest, DailySyncSendsTheThirtyDaysBeforeTodayAndEveryDayHeldThatThisZoneSplitsOtherwise) {
  struct Row {
    const char* name;
    const char* zone;
    double hoursFromMarch8;
    std::vector<HealthDayHeld> held;
    const char* first;
    const char* last;
  };
  // Offsets count from 00:00 UTC on March 8. At 3 it is still 22:00 on March 7 in New York, so the
  // last day is March 6. A UTC January 15 begins there at 19:00 on January 14, which moves the
  // first day back to the 14th. In the summer time row, thirty steps of 24 hours back from
  // midnight would end at 23:00 on February 13, so the days must be counted by calendar.
  const Row rows[] = {
      {"nothing held", "UTC", 10, {}, "2024-02-07 00:00", "2024-03-07 00:00"},
      {"just after midnight", "UTC", 0.01, {}, "2024-02-07 00:00", "2024-03-07 00:00"},
      {"held long ago, split here", "UTC", 10, {held("2023-12-01", "UTC")}, "2024-02-07 00:00", "2024-03-07 00:00"},
      {"a zone east, where the day has turned", "Asia/Tokyo", 20, {held("2024-01-01", "Asia/Tokyo")},
       "2024-02-08 00:00", "2024-03-08 00:00"},
      {"a zone west, where it has not", "America/New_York", 3, {}, "2024-02-06 00:00", "2024-03-06 00:00"},
      {"across a change to summer time", "America/New_York", 24 * 7 + 10, {}, "2024-02-14 00:00",
       "2024-03-14 00:00"},
      {"held in UTC, east: from the day of its name", "Asia/Tokyo", 10, {held("2024-01-15", "UTC")},
       "2024-01-15 00:00", "2024-03-07 00:00"},
      {"held in UTC, west: from the day its night begins on here", "America/New_York", 20,
       {held("2024-01-15", "UTC")}, "2024-01-14 00:00", "2024-03-07 00:00"},
      {"a day east, over the date line", "Pacific/Kiritimati", 10, {held("2024-01-15", "Pacific/Honolulu")},
       "2024-01-15 00:00", "2024-03-08 00:00"},
      {"a zone that splits alike (London in winter)", "UTC", 10, {held("2024-01-15", "Europe/London")},
       "2024-02-07 00:00", "2024-03-07 00:00"},
      {"London in summer splits otherwise", "UTC", 10, {held("2023-07-15", "Europe/London")}, "2023-07-14 00:00",
       "2024-03-07 00:00"},
      {"listed without its zone (a back end that keeps none): this zone's window", "UTC", 10,
       {held("2024-01-15", std::nullopt)}, "2024-02-07 00:00", "2024-03-07 00:00"},
      {"a zone this phone does not know", "UTC", 10, {held("2024-01-15", "Mars/Olympus")}, "2024-02-07 00:00",
       "2024-03-07 00:00"},
      {"a date that names no day", "UTC", 10, {held("2024-02-30", "Asia/Tokyo"), held("soon", std::nullopt)},
       "2024-02-07 00:00", "2024-03-07 00:00"},
      // 12:00 in Los Angeles: the day a phone in UTC calls today began here yesterday at 16:00.
      {"held today in UTC, west: today goes too", "America/Los_Angeles", 20, {held("2024-03-08", "UTC")},
       "2024-02-07 00:00", "2024-03-08 00:00"},
  };
  for (const Row& row : rows) {
    const auto calendar = calendarIn(row.zone);
    const auto window = HealthSyncWindow::daily(calendar, Date(march8 + row.hoursFromMarch8 * 3600), row.held);
    EXPECT_EQ(dayText(calendar, window.first), row.first) << row.name;
    EXPECT_EQ(dayText(calendar, window.last), row.last) << row.name;
  }
}

TEST(HealthSyncWindowTest, ManualSyncReachesThirtyDaysBackAndTomorrow) {
  const auto calendar = calendarIn("UTC");
  // Both ends count, so February 7 to March 9 is 32 days: thirty before today, today and tomorrow.
  const auto window = HealthSyncWindow::manual(calendar, Date(march8 + 10 * 3600));
  EXPECT_EQ(dayText(calendar, window.first), "2024-02-07 00:00");
  EXPECT_EQ(dayText(calendar, window.last), "2024-03-09 00:00");

  const auto moved = calendarIn("America/New_York");
  // It is 15:00 on March 8 in New York. The held day pulls the first day back and leaves the last
  // at tomorrow.
  const auto afterAMove = HealthSyncWindow::manual(moved, Date(march8 + 20 * 3600), {held("2024-01-15", "UTC")});
  EXPECT_EQ(dayText(moved, afterAMove.first), "2024-01-14 00:00");
  EXPECT_EQ(dayText(moved, afterAMove.last), "2024-03-09 00:00");

  // 12:00 in Los Angeles, 10:00 tomorrow in Kiritimati, whose tomorrow is held: beyond tomorrow
  // here, only up to that day's own name.
  const auto west = calendarIn("America/Los_Angeles");
  const auto beyond = HealthSyncWindow::manual(west, Date(march8 + 20 * 3600), {held("2024-03-10", "Pacific/Kiritimati")});
  EXPECT_EQ(dayText(west, beyond.last), "2024-03-10 00:00");
}

}  // namespace
}  // namespace app
