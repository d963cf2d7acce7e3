#pragma once

// Conversions between this folder's types and ICU's. Included by .cpp files only, so that ICU
// stays out of the public headers.

#include <unicode/calendar.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/date.h"

namespace platform {

class Calendar;
class Locale;
class NumberFormatter;
class TimeZone;

namespace icu_bridge {

icu::UnicodeString toUnicode(std::string_view utf8);
std::string toUtf8(const icu::UnicodeString& text);

inline UDate toUDate(Date date) { return date.timeIntervalSince1970() * 1000.0; }
inline Date fromUDate(UDate milliseconds) { return Date(milliseconds / 1000.0); }

icu::Locale toIcu(const Locale& locale);
std::unique_ptr<icu::TimeZone> toIcu(const TimeZone& zone);
// A Gregorian calendar with the calendar's time zone, locale and week rules.
std::unique_ptr<icu::Calendar> toIcu(const Calendar& calendar);
// The formatter's settings on an ICU decimal format; null when ICU has no data for the locale.
std::unique_ptr<icu::DecimalFormat> toIcu(const NumberFormatter& formatter);

}  // namespace icu_bridge
}  // namespace platform
