#include "src/health/health_sync_window.h"

#include <algorithm>

namespace app {

using platform::Calendar;
using platform::Date;

namespace {

Date daysAfter(const Calendar& calendar, Date day, int count) {
  return calendar.startOfDay(calendar.adding(Calendar::Component::day, count, day).value_or(day));
}

}  // namespace

HealthSyncWindow HealthSyncWindow::manual(const Calendar& calendar, Date now) {
  const Date today = calendar.startOfDay(now);
  return {daysAfter(calendar, today, -caughtUpDays), daysAfter(calendar, today, 1)};
}

HealthSyncWindow HealthSyncWindow::daily(const Calendar& calendar, Date now, std::optional<Date> confirmedDay) {
  const HealthSyncWindow reach = manual(calendar, now);
  const Date yesterday = daysAfter(calendar, calendar.startOfDay(now), -1);
  Date first = daysAfter(calendar, yesterday, -stillChangingDays);
  if (confirmedDay) first = std::min(first, daysAfter(calendar, calendar.startOfDay(*confirmedDay), 1));
  return {std::max(first, reach.first), yesterday};
}

}  // namespace app
