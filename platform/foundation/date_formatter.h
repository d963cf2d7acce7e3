#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date.h"
#include "platform/foundation/locale.h"
#include "platform/foundation/time_zone.h"

namespace platform {

// Writes and reads dates with an LDML pattern ("yyyy-MM-dd'T'HH:mm:ss.SSSZ", "MMM d, yyyy",
// "LLLL", "hh:mm a"). Starts in the device's locale and time zone with the Gregorian calendar
// of that locale. Reading is strict: the whole text must match the pattern and name a real date,
// else there is no date. Parts the pattern lacks default to 1 January 2000, midnight.
class DateFormatter {
 public:
  DateFormatter();
  DateFormatter(const DateFormatter& other);
  DateFormatter& operator=(const DateFormatter& other);
  ~DateFormatter();

  const std::string& dateFormat() const { return dateFormat_; }
  void setDateFormat(std::string pattern);
  const Locale& locale() const { return locale_; }
  // Also gives the calendar this locale's week rules, as the platform does.
  void setLocale(Locale locale);
  const TimeZone& timeZone() const { return timeZone_; }
  void setTimeZone(TimeZone timeZone);
  // Only the calendar's week rules count; the formatter's own time zone stays in force.
  const Calendar& calendar() const { return calendar_; }
  void setCalendar(Calendar calendar);

  std::string string(Date date) const;
  std::optional<Date> date(std::string_view text) const;

 private:
  struct Engine;
  Engine& engine() const;
  void invalidate();

  std::string dateFormat_;
  Locale locale_;
  TimeZone timeZone_;
  Calendar calendar_;
  // The ICU formatter for the current settings, made on first use.
  mutable std::mutex engineMutex_;
  mutable std::unique_ptr<Engine> engine_;
};

}  // namespace platform
