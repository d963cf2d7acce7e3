/*
 * Converts dates to and from text and to epoch milliseconds, and does the calendar steps behind
 * the week strips. Each text function sets up its own formatter, so no format or time zone carries
 * over between calls.
 */
#include "src/base/date_helpers.h"

#include <cmath>

#include "platform/foundation/date_formatter.h"
#include "platform/foundation/time_zone.h"

namespace app {

using platform::Calendar;
using platform::Date;
using platform::DateFormatter;

std::string dateToString(Date date, const std::string& format) {
  DateFormatter formatter;
  formatter.setDateFormat(format);
  return formatter.string(date);
}

std::string dateToUTCString(Date date, const std::string& format) {
  DateFormatter formatter;
  formatter.setDateFormat(format);
  if (auto utc = platform::TimeZone::withAbbreviation("UTC")) formatter.setTimeZone(*utc);
  return formatter.string(date);
}

std::int64_t epochMilliseconds(Date date) {
  // Rounding matters because a plain cast would cut off the fraction: 1.9996 seconds gives 1999.6
  // and so 2000, not 1999.
  return static_cast<std::int64_t>(std::llround(date.timeIntervalSince1970() * 1000));
}

std::string convertDateFormat(const std::string& text, const std::string& from, const std::string& to) {
  if (text.empty()) return "";
  DateFormatter formatter;
  formatter.setDateFormat(from);
  const auto date = formatter.date(text);
  if (!date) return "";
  // The same formatter reads and writes, so both use one time zone: "03/05/2024" from "MM/dd/yyyy"
  // to "yyyy-MM-dd" gives "2024-03-05".
  formatter.setDateFormat(to);
  return formatter.string(*date);
}

std::optional<Date> dateFromString(const std::string& text) {
  DateFormatter formatter;
  formatter.setDateFormat("MM/dd/yyyy");
  return formatter.date(text);
}

int CalendarHelper::dayOfMonth(Date date) const {
  return calendar.component(Calendar::Component::day, date);
}

Date CalendarHelper::startOfWeek(Date date) const {
  // Weekday 1 is Sunday, so a Wednesday steps back three days. The limit bounds the loop: a failed
  // step lands on it and ends the search, and if the limit itself cannot be computed, the date
  // comes back unchanged.
  const Date limit = calendar.adding(Calendar::Component::day, -7, date).value_or(date);
  Date current = date;
  while (current > limit) {
    if (calendar.component(Calendar::Component::weekday, current) == 1) break;
    current = calendar.adding(Calendar::Component::day, -1, current).value_or(limit);
  }
  return current;
}

}  // namespace app
