/*
 * Converts between the back end's date texts and moments, and writes day numbers with their
 * English ordinal ending. Reply dates go through one fixed-locale formatter for reading and
 * writing, while appointment texts use a formatter of their own without an offset in the pattern.
 */
#include "src/base/reply_dates.h"

#include "platform/foundation/date_formatter.h"

namespace app {

namespace {

platform::DateFormatter posixFormatter(const std::string& pattern) {
  platform::DateFormatter formatter;
  // The fixed locale keeps the device's region and 12-hour setting from changing how the pattern
  // is read or written.
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setDateFormat(pattern);
  return formatter;
}

}  // namespace

std::optional<platform::Date> readReplyDate(std::string_view text) {
  return posixFormatter(replyDatePattern).date(text);
}

std::optional<platform::Date> readAppointmentDate(std::string_view text) {
  platform::DateFormatter formatter;
  formatter.setDateFormat("yyyy-MM-dd HH:mm:ss.S");
  return formatter.date(text);
}

std::optional<platform::Date> readAppointmentMoment(std::string_view instant, std::string_view wallClock) {
  // The instant wins because its offset fixes the moment wherever the device is.
  if (auto moment = readReplyDate(instant)) return moment;
  return readAppointmentDate(wallClock);
}

platform::Date replyDateOrNow(const std::optional<std::string>& text) {
  if (text) {
    if (auto date = readReplyDate(*text)) return *date;
  }
  return platform::Date::now();
}

std::string writeReplyDate(platform::Date date, const std::string& pattern) {
  return posixFormatter(pattern).string(date);
}

std::string dayWithOrdinal(int day) {
  const int lastTwo = day % 100;
  const char* suffix = "th";
  // The teens keep "th" whatever their last digit: 112 leaves 12 and gives "112th", while 22 goes
  // on to its last digit 2 and gives "22nd".
  if (lastTwo < 11 || lastTwo > 13) {
    switch (day % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  return std::to_string(day) + suffix;
}

}  // namespace app
