/*
 * Writes and reads dates through an ICU formatter built lazily from the pattern, locale, time zone
 * and calendar. Each setter stores its value and then drops the built engine, so the next string()
 * or date() builds one with the new settings. Both hold engineMutex_ until ICU is done, because
 * calls on one formatter share the engine.
 */
#include "platform/foundation/date_formatter.h"

#include <unicode/smpdtfmt.h>

#include "platform/foundation/icu_bridge.h"

namespace platform {
namespace {

// Two-digit years read as 1950 to 2049, as on the phone.
constexpr UDate kTwoDigitYearStart = -631152000000.0;  // 1950-01-01 00:00 UTC
// A leap year, so that "02-29" read with "MM-dd" names a real date; in 1970, where a cleared ICU
// calendar starts, it would be refused.
constexpr int kDefaultYear = 2000;

}  // namespace

// A null format records that ICU refused the pattern, so the refusal is cached as well.
struct DateFormatter::Engine {
  std::unique_ptr<icu::SimpleDateFormat> format;
  std::unique_ptr<icu::Calendar> calendar;
};

DateFormatter::DateFormatter()
    : locale_(Locale::current()), timeZone_(TimeZone::current()), calendar_(timeZone_, locale_) {}

DateFormatter::DateFormatter(const DateFormatter& other)
    : dateFormat_(other.dateFormat_),
      locale_(other.locale_),
      timeZone_(other.timeZone_),
      calendar_(other.calendar_) {}

DateFormatter& DateFormatter::operator=(const DateFormatter& other) {
  if (this != &other) {
    dateFormat_ = other.dateFormat_;
    locale_ = other.locale_;
    timeZone_ = other.timeZone_;
    calendar_ = other.calendar_;
    invalidate();
  }
  return *this;
}

DateFormatter::~DateFormatter() = default;

void DateFormatter::setDateFormat(std::string pattern) {
  dateFormat_ = std::move(pattern);
  invalidate();
}

void DateFormatter::setLocale(Locale locale) {
  locale_ = std::move(locale);
  calendar_ = Calendar(calendar_.timeZone(), locale_);
  invalidate();
}

void DateFormatter::setTimeZone(TimeZone timeZone) {
  timeZone_ = std::move(timeZone);
  invalidate();
}

void DateFormatter::setCalendar(Calendar calendar) {
  calendar_ = std::move(calendar);
  invalidate();
}

void DateFormatter::invalidate() {
  std::lock_guard lock(engineMutex_);
  engine_.reset();
}

// The caller must hold engineMutex_; it is not recursive, so locking again here would deadlock.
DateFormatter::Engine& DateFormatter::engine() const {
  if (engine_) return *engine_;
  auto engine = std::make_unique<Engine>();
  Calendar calendar = calendar_;
  calendar.setTimeZone(timeZone_);
  engine->calendar = icu_bridge::toIcu(calendar);
  UErrorCode status = U_ZERO_ERROR;
  engine->format = std::make_unique<icu::SimpleDateFormat>(icu_bridge::toUnicode(dateFormat_),
                                                           icu_bridge::toIcu(locale_), status);
  if (U_FAILURE(status)) {
    // A pattern ICU refuses writes and reads nothing, as the platform's formatter does.
    engine->format.reset();
  } else {
    engine->format->setCalendar(*engine->calendar);
    engine->format->setLenient(false);
    engine->format->set2DigitYearStart(kTwoDigitYearStart, status);
  }
  engine_ = std::move(engine);
  return *engine_;
}

std::string DateFormatter::string(Date date) const {
  std::lock_guard lock(engineMutex_);
  Engine& current = engine();
  if (!current.format) return "";
  icu::UnicodeString text;
  current.format->format(icu_bridge::toUDate(date), text);
  return icu_bridge::toUtf8(text);
}

std::optional<Date> DateFormatter::date(std::string_view text) const {
  std::lock_guard lock(engineMutex_);
  Engine& current = engine();
  if (!current.format || text.empty()) return std::nullopt;
  icu::UnicodeString unicode = icu_bridge::toUnicode(text);
  std::unique_ptr<icu::Calendar> calendar(current.calendar->clone());
  // clear() unsets every field, so the default year must come after it. "08:30" read with "HH:mm"
  // gives 08:30 on 1 January 2000.
  calendar->clear();
  calendar->set(UCAL_YEAR, kDefaultYear);
  calendar->setLenient(false);
  icu::ParsePosition position(0);
  current.format->parse(unicode, *calendar, position);
  // Text left over counts as failure: "2024-01-05x" with "yyyy-MM-dd" stops at index 10 of 11.
  if (position.getErrorIndex() >= 0 || position.getIndex() != unicode.length()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  // The strict calendar checks its fields when it computes the time, so 30 February fails here.
  UDate milliseconds = calendar->getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return icu_bridge::fromUDate(milliseconds);
}

}  // namespace platform
