#include "src/health/health_day_bounds.h"

#include "platform/foundation/date_formatter.h"

namespace app {

using platform::Calendar;
using platform::Date;

namespace {

platform::DateFormatter dayFormatter(const Calendar& calendar) {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setTimeZone(calendar.timeZone());
  formatter.setDateFormat("yyyy-MM-dd");
  return formatter;
}

}  // namespace

Date nextMidnight(const Calendar& calendar, Date midnight) {
  // A day and a half on lands inside the next day whatever the zone does to its length.
  return calendar.startOfDay(
      calendar.adding(Calendar::Component::day, 1, midnight).value_or(midnight.addingTimeInterval(36 * 3600)));
}

Date eveningBefore(const Calendar& calendar, Date midnight) {
  const Date dayBefore = calendar.adding(Calendar::Component::day, -1, midnight).value_or(midnight);
  auto components = calendar.dateComponents(
      {Calendar::Component::year, Calendar::Component::month, Calendar::Component::day}, dayBefore);
  components.hour = 18;
  return calendar.date(components).value_or(midnight);
}

HealthDayBounds healthDayBounds(const Calendar& calendar, Date midnight) {
  const Date next = nextMidnight(calendar, midnight);
  return {midnight, next, eveningBefore(calendar, midnight), eveningBefore(calendar, next)};
}

std::string healthDayText(const Calendar& calendar, Date date) { return dayFormatter(calendar).string(date); }

std::optional<Date> healthDayMidnight(const Calendar& calendar, const std::string& text) {
  const auto day = dayFormatter(calendar).date(text);
  // A zone whose clocks skip midnight starts the day at the first hour it has.
  if (!day || healthDayText(calendar, *day) != text) return std::nullopt;
  return calendar.startOfDay(*day);
}

}  // namespace app
