/*
 * Converts between dates and calendar fields, and does date arithmetic, by way of ICU. Each
 * conversion builds a fresh ICU calendar from this object's settings, sets a time or fields on it
 * and reads the result back. ICU counts whole milliseconds, so split() sets the finer remainder
 * aside, and dateComponents() and adding() put it back at the end. The two order tables decide in
 * which sequence fields are set or added, and that sequence affects the result.
 */
#include "platform/foundation/calendar.h"

#include <unicode/gregocal.h>

#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "platform/foundation/icu_bridge.h"

namespace platform {
namespace {

// First weekday and minimum days of the first week, by locale; ICU reads them from its data.
std::pair<int, int> weekRules(const Locale& locale) {
  // The cache is shared by all calendars and threads, so the lock covers both the lookup and the
  // insertion.
  static std::mutex mutex;
  static std::map<std::string, std::pair<int, int>> known;
  std::lock_guard lock(mutex);
  auto found = known.find(locale.identifier());
  if (found != known.end()) return found->second;
  UErrorCode status = U_ZERO_ERROR;
  icu::GregorianCalendar calendar(icu_bridge::toIcu(locale), status);
  // Sunday and one day stand in when ICU cannot open a calendar for the locale, and that answer is
  // cached as well.
  std::pair<int, int> rules{1, 1};
  if (U_SUCCESS(status)) {
    rules = {calendar.getFirstDayOfWeek(status), calendar.getMinimalDaysInFirstWeek()};
  }
  return known.emplace(locale.identifier(), rules).first->second;
}

// Nanoseconds map to ICU's millisecond field, so callers must scale the value or handle that
// component apart from the others.
UCalendarDateFields icuField(Calendar::Component component) {
  switch (component) {
    case Calendar::Component::era: return UCAL_ERA;
    case Calendar::Component::year: return UCAL_YEAR;
    case Calendar::Component::month: return UCAL_MONTH;
    case Calendar::Component::day: return UCAL_DATE;
    case Calendar::Component::hour: return UCAL_HOUR_OF_DAY;
    case Calendar::Component::minute: return UCAL_MINUTE;
    case Calendar::Component::second: return UCAL_SECOND;
    case Calendar::Component::nanosecond: return UCAL_MILLISECOND;
    case Calendar::Component::weekday: return UCAL_DAY_OF_WEEK;
    case Calendar::Component::weekdayOrdinal: return UCAL_DAY_OF_WEEK_IN_MONTH;
    case Calendar::Component::weekOfMonth: return UCAL_WEEK_OF_MONTH;
    case Calendar::Component::weekOfYear: return UCAL_WEEK_OF_YEAR;
    case Calendar::Component::yearForWeekOfYear: return UCAL_YEAR_WOY;
  }
  return UCAL_ERA;
}

// The value a component has in ICU's terms (months from 0, milliseconds for the fraction).
int toIcuValue(Calendar::Component component, int value) {
  if (component == Calendar::Component::month) return value - 1;
  return value;
}

// Answers a pointer to the matching member, so that one loop can read or write whichever field a
// Component names. A new Component needs a case here and in icuField.
std::optional<int> DateComponents::*member(Calendar::Component component) {
  switch (component) {
    case Calendar::Component::era: return &DateComponents::era;
    case Calendar::Component::year: return &DateComponents::year;
    case Calendar::Component::month: return &DateComponents::month;
    case Calendar::Component::day: return &DateComponents::day;
    case Calendar::Component::hour: return &DateComponents::hour;
    case Calendar::Component::minute: return &DateComponents::minute;
    case Calendar::Component::second: return &DateComponents::second;
    case Calendar::Component::nanosecond: return &DateComponents::nanosecond;
    case Calendar::Component::weekday: return &DateComponents::weekday;
    case Calendar::Component::weekdayOrdinal: return &DateComponents::weekdayOrdinal;
    case Calendar::Component::weekOfMonth: return &DateComponents::weekOfMonth;
    case Calendar::Component::weekOfYear: return &DateComponents::weekOfYear;
    case Calendar::Component::yearForWeekOfYear: return &DateComponents::yearForWeekOfYear;
  }
  return &DateComponents::era;
}

// Larger first: the order in which amounts are added.
constexpr Calendar::Component kAddingOrder[] = {
    Calendar::Component::era,        Calendar::Component::year,
    Calendar::Component::yearForWeekOfYear, Calendar::Component::month,
    Calendar::Component::weekOfYear, Calendar::Component::weekOfMonth,
    Calendar::Component::weekdayOrdinal, Calendar::Component::day,
    Calendar::Component::weekday,    Calendar::Component::hour,
    Calendar::Component::minute,     Calendar::Component::second,
    Calendar::Component::nanosecond,
};

// Week-based parts first, so that a year, month and day given beside them decide the date.
constexpr Calendar::Component kSettingOrder[] = {
    Calendar::Component::era,        Calendar::Component::yearForWeekOfYear,
    Calendar::Component::weekOfYear, Calendar::Component::weekOfMonth,
    Calendar::Component::weekdayOrdinal, Calendar::Component::weekday,
    Calendar::Component::year,       Calendar::Component::month,
    Calendar::Component::day,        Calendar::Component::hour,
    Calendar::Component::minute,     Calendar::Component::second,
    Calendar::Component::nanosecond,
};

// ICU keeps whole milliseconds; the rest of a date's fraction travels beside it.
struct SplitDate {
  UDate milliseconds;
  // At least 0 and below 1,000,000, since a full million would be another millisecond.
  double nanosecondsBeyond;
};

SplitDate split(Date date) {
  // Rounds down rather than towards zero, so the remainder is not negative before 1970 either:
  // -0.5 ms becomes -1 ms and 500,000 ns.
  double milliseconds = std::floor(icu_bridge::toUDate(date));
  return {milliseconds, (icu_bridge::toUDate(date) - milliseconds) * 1e6};
}

}  // namespace

Calendar::Calendar() : Calendar(TimeZone::current(), Locale::current()) {}

Calendar::Calendar(TimeZone timeZone, Locale locale)
    : timeZone_(std::move(timeZone)), locale_(std::move(locale)) {}

int Calendar::firstWeekday() const { return firstWeekday_.value_or(weekRules(locale_).first); }

int Calendar::minimumDaysInFirstWeek() const {
  return minimumDaysInFirstWeek_.value_or(weekRules(locale_).second);
}

// Zero is answered when ICU fails, as the components then come back empty; it is also a real value
// for some fields, such as the hour at midnight.
int Calendar::component(Component component, Date date) const {
  DateComponents components = dateComponents({component}, date);
  return (components.*member(component)).value_or(0);
}

DateComponents Calendar::dateComponents(std::initializer_list<Component> components, Date date) const {
  auto calendar = icu_bridge::toIcu(*this);
  SplitDate parts = split(date);
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(parts.milliseconds, status);
  DateComponents result;
  for (Component component : components) {
    // ICU calls do nothing once `status` holds a failure, so the single check after the loop
    // covers them all.
    int value = calendar->get(icuField(component), status);
    if (component == Component::month) value += 1;
    if (component == Component::nanosecond) {
      // Joins both halves of the fraction: 0.1235 s is 123 ms with 500,000 ns beyond, which gives
      // 123,500,000.
      value = static_cast<int>(std::lround(value * 1e6 + parts.nanosecondsBeyond));
    }
    result.*member(component) = value;
  }
  if (U_FAILURE(status)) return {};
  return result;
}

std::optional<Date> Calendar::date(const DateComponents& components) const {
  auto calendar = icu_bridge::toIcu(*this);
  // ICU takes ownership of the zone, hence the release().
  if (components.timeZone) calendar->adoptTimeZone(icu_bridge::toIcu(*components.timeZone).release());
  // A new ICU calendar starts at the current time; without clearing, today's fields would fill in
  // for the unset ones.
  calendar->clear();
  // A cleared ICU calendar falls back to 1970, so year 1 is set when neither kind of year is
  // given.
  if (!components.year && !components.yearForWeekOfYear) calendar->set(UCAL_YEAR, 1);
  double nanoseconds = 0;
  // Where fields conflict, ICU goes by the ones set most recently, so the table's order settles
  // which parts win.
  for (Component component : kSettingOrder) {
    auto value = components.*member(component);
    if (!value) continue;
    if (component == Component::nanosecond) {
      // Held back from ICU, whose field would take the number as milliseconds, and added to the
      // finished date as seconds.
      nanoseconds = *value;
      continue;
    }
    calendar->set(icuField(component), toIcuValue(component, *value));
  }
  UErrorCode status = U_ZERO_ERROR;
  // The fields are only resolved into a time here, so this is where values ICU cannot compute show
  // up.
  UDate milliseconds = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return icu_bridge::fromUDate(milliseconds).addingTimeInterval(nanoseconds / 1e9);
}

std::optional<Date> Calendar::adding(const DateComponents& amounts, Date date) const {
  auto calendar = icu_bridge::toIcu(*this);
  SplitDate parts = split(date);
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(parts.milliseconds, status);
  double nanoseconds = parts.nanosecondsBeyond;
  // Order matters because months are cut to the length of the target month. In a common year, 30
  // January plus one month and one day goes to 28 February, then 1 March; adding the day first
  // would end on 28 February.
  for (Component component : kAddingOrder) {
    auto value = amounts.*member(component);
    if (!value || *value == 0) continue;
    if (component == Component::nanosecond) {
      // The sum may pass a whole millisecond: 600,000 ns beyond plus 700,000 added makes
      // 1,300,000, and the final 0.0013 s carries over by itself.
      nanoseconds += *value;
      continue;
    }
    calendar->add(icuField(component), *value, status);
  }
  UDate milliseconds = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return icu_bridge::fromUDate(milliseconds).addingTimeInterval(nanoseconds / 1e9);
}

std::optional<Date> Calendar::adding(Component component, int value, Date date) const {
  DateComponents amounts;
  amounts.*member(component) = value;
  return adding(amounts, date);
}

Date Calendar::startOfDay(Date date) const {
  auto calendar = icu_bridge::toIcu(*this);
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(split(date).milliseconds, status);
  // Clearing the time fields drops the fraction too, so the remainder from split() is left out on
  // purpose. If ICU fails, the date comes back unchanged.
  for (auto field : {UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND}) calendar->set(field, 0);
  UDate milliseconds = calendar->getTime(status);
  return U_SUCCESS(status) ? icu_bridge::fromUDate(milliseconds) : date;
}

bool Calendar::isDate(Date date, Date inSameDayAs) const {
  // The era is compared as well, since year numbers repeat before and after year 1. Both dates are
  // read in this calendar's time zone, so the same two moments may share a day in one zone and not
  // in another.
  auto first = dateComponents({Component::era, Component::year, Component::month, Component::day}, date);
  auto second =
      dateComponents({Component::era, Component::year, Component::month, Component::day}, inSameDayAs);
  return first == second;
}

}  // namespace platform
