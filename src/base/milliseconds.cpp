#include "src/base/milliseconds.h"

#include "platform/foundation/date_formatter.h"
#include "src/base/date_helpers.h"

namespace app {

platform::Date dateOfMilliseconds(std::int64_t milliseconds) {
  return platform::Date(static_cast<double>(milliseconds) / 1000);
}

std::string formatMilliseconds(std::int64_t milliseconds, const std::string& pattern) {
  return dateToString(dateOfMilliseconds(milliseconds), pattern);
}

std::int64_t dayAsMilliseconds(platform::Date date) {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setDateFormat("yyyy-MM-dd");
  const std::string day = formatter.string(date);
  formatter.setDateFormat("yyyy-MM-dd HH:mm");
  if (auto utc = platform::TimeZone::withAbbreviation("UTC")) formatter.setTimeZone(*utc);
  return epochMilliseconds(formatter.date(day + " 12:00").value_or(date));
}

std::string formatDayMilliseconds(std::int64_t milliseconds, const std::string& pattern) {
  return dateToUTCString(dateOfMilliseconds(milliseconds), pattern);
}

}  // namespace app
