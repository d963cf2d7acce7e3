#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date.h"

namespace app {

// The date in `format`, in the device's locale, calendar and time zone.
std::string dateToString(platform::Date date, const std::string& format);
// As `dateToString`, in UTC.
std::string dateToUTCString(platform::Date date, const std::string& format);
// Milliseconds since 1970, rounded half away from zero.
std::int64_t epochMilliseconds(platform::Date date);

// Rewrites a date text from one format to another; the empty text, or a text that does not read
// in `from`, answers the empty text.
std::string convertDateFormat(const std::string& text, const std::string& from, const std::string& to);

// Reads "MM/dd/yyyy" in the device's time zone; none when the text does not read.
std::optional<platform::Date> dateFromString(const std::string& text);

// The week strips' calendar arithmetic.
class CalendarHelper {
 public:
  explicit CalendarHelper(platform::Calendar calendar = platform::Calendar::current())
      : calendar(std::move(calendar)) {}

  int dayOfMonth(platform::Date date) const;
  // The date itself on a Sunday, else the latest Sunday before it at the same time of day, but
  // never earlier than seven days back.
  platform::Date startOfWeek(platform::Date date) const;

  platform::Calendar calendar;
};

}  // namespace app
