#pragma once

#include <initializer_list>
#include <optional>
#include <utility>

#include "platform/foundation/date.h"
#include "platform/foundation/date_components.h"
#include "platform/foundation/locale.h"
#include "platform/foundation/time_zone.h"

namespace platform {

// The Gregorian calendar in a time zone, with the week rules of a locale unless set apart:
// the first weekday (1 = Sunday) and the days the first week of a year needs.
class Calendar {
 public:
  enum class Component {
    era, year, month, day, hour, minute, second, nanosecond,
    weekday, weekdayOrdinal, weekOfMonth, weekOfYear, yearForWeekOfYear,
  };

  // The device's time zone and locale at creation, as `current()`.
  Calendar();
  Calendar(TimeZone timeZone, Locale locale);
  static Calendar current() { return Calendar(); }

  const TimeZone& timeZone() const { return timeZone_; }
  void setTimeZone(TimeZone timeZone) { timeZone_ = std::move(timeZone); }
  const Locale& locale() const { return locale_; }
  // A new locale brings its own week rules unless they were set on this calendar.
  void setLocale(Locale locale) { locale_ = std::move(locale); }
  int firstWeekday() const;
  void setFirstWeekday(int weekday) { firstWeekday_ = weekday; }
  int minimumDaysInFirstWeek() const;
  void setMinimumDaysInFirstWeek(int days) { minimumDaysInFirstWeek_ = days; }

  int component(Component component, Date date) const;
  DateComponents dateComponents(std::initializer_list<Component> components, Date date) const;

  // The first moment matching the components, read in their time zone when they carry one.
  // Unset larger parts take the calendar's first year, January, the 1st, midnight; values out
  // of range carry over (day 32 of January is 1 February). None when ICU cannot compute it.
  std::optional<Date> date(const DateComponents& components) const;
  // Adds larger parts first; a month added to 31 January ends on the last day of February.
  std::optional<Date> adding(const DateComponents& amounts, Date date) const;
  std::optional<Date> adding(Component component, int value, Date date) const;

  Date startOfDay(Date date) const;
  bool isDate(Date date, Date inSameDayAs) const;
  bool isDateInToday(Date date) const { return isDate(date, Date::now()); }

 private:
  TimeZone timeZone_;
  Locale locale_;
  std::optional<int> firstWeekday_;
  std::optional<int> minimumDaysInFirstWeek_;
};

}  // namespace platform
