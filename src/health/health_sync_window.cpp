#include "src/health/health_sync_window.h"

#include <algorithm>

#include "platform/foundation/date_formatter.h"
#include "platform/foundation/time_zone.h"

namespace app {

using platform::Calendar;
using platform::Date;

namespace {

Date daysAfter(const Calendar& calendar, Date day, int count) {
  return calendar.startOfDay(calendar.adding(Calendar::Component::day, count, day).value_or(day));
}

std::optional<Date> midnightOf(const std::string& dayText, const platform::TimeZone& zone) {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setTimeZone(zone);
  formatter.setDateFormat("yyyy-MM-dd");
  return formatter.date(dayText);
}

// The first day of a window that must also cover every day `sent` holds: in the zone sent in, the
// window as it is; in another, also the day of the same name and the day the first day's midnight
// falls on here (the sleep day that ends on it begins six hours before, so falls on the same day).
Date reachingSentDays(const Calendar& calendar, Date first, const std::optional<SentHealthDays>& sent) {
  if (!sent || sent->zone == calendar.timeZone().identifier()) return first;
  const auto sameName = midnightOf(sent->firstDay, calendar.timeZone());
  if (!sameName) return first;
  first = std::min(first, *sameName);
  const auto sentZone = platform::TimeZone::withIdentifier(sent->zone);
  // A zone this phone no longer knows is at most a day and two hours from any other.
  const auto sentMidnight = sentZone ? midnightOf(sent->firstDay, *sentZone) : std::nullopt;
  return std::min(first, sentMidnight ? calendar.startOfDay(*sentMidnight) : daysAfter(calendar, *sameName, -2));
}

}  // namespace

HealthSyncWindow HealthSyncWindow::manual(const Calendar& calendar, Date now,
                                          const std::optional<SentHealthDays>& sent) {
  const Date today = calendar.startOfDay(now);
  return {reachingSentDays(calendar, daysAfter(calendar, today, -caughtUpDays), sent), daysAfter(calendar, today, 1)};
}

HealthSyncWindow HealthSyncWindow::daily(const Calendar& calendar, Date now,
                                         const std::optional<SentHealthDays>& sent) {
  const Date today = calendar.startOfDay(now);
  return {reachingSentDays(calendar, daysAfter(calendar, today, -caughtUpDays), sent), daysAfter(calendar, today, -1)};
}

}  // namespace app
