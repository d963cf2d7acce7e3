/*
 * Translates strings, locales, time zones, calendars and number settings into new ICU objects that
 * the caller owns. The calendar conversion builds on those for zones and locales, and the
 * formatters build their engines on these.
 */
#include "platform/foundation/icu_bridge.h"

#include <unicode/gregocal.h>
#include <unicode/numfmt.h>

#include "platform/foundation/calendar.h"
#include "platform/foundation/locale.h"
#include "platform/foundation/number_formatter.h"
#include "platform/foundation/time_zone.h"

namespace platform::icu_bridge {

icu::UnicodeString toUnicode(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

icu::Locale toIcu(const Locale& locale) { return icu::Locale(locale.identifier().c_str()); }

std::unique_ptr<icu::TimeZone> toIcu(const TimeZone& zone) {
  // ICU answers a zone that behaves as GMT for an identifier it does not know, not null.
  return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(toUnicode(zone.identifier())));
}

std::unique_ptr<icu::Calendar> toIcu(const Calendar& calendar) {
  UErrorCode status = U_ZERO_ERROR;
  // The ICU calendar takes ownership of the zone, hence release().
  auto result = std::make_unique<icu::GregorianCalendar>(toIcu(calendar.timeZone()).release(),
                                                         toIcu(calendar.locale()), status);
  if (U_FAILURE(status)) {
    // ICU calls do nothing when handed a failed status, so it is reset before the second try,
    // which also needs a new zone because the first was given away.
    status = U_ZERO_ERROR;
    result = std::make_unique<icu::GregorianCalendar>(toIcu(calendar.timeZone()).release(),
                                                      icu::Locale::getRoot(), status);
  }
  // Set after construction to replace the week rules ICU took from the locale.
  result->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(calendar.firstWeekday()));
  result->setMinimalDaysInFirstWeek(static_cast<uint8_t>(calendar.minimumDaysInFirstWeek()));
  return result;
}

std::unique_ptr<icu::DecimalFormat> toIcu(const NumberFormatter& formatter) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> base(
      icu::NumberFormat::createInstance(toIcu(formatter.locale()), UNUM_DECIMAL, status));
  // base keeps ownership until the cast is known to have worked, so the early return leaks
  // nothing.
  auto* decimal = dynamic_cast<icu::DecimalFormat*>(base.get());
  if (U_FAILURE(status) || !decimal) return nullptr;
  base.release();
  std::unique_ptr<icu::DecimalFormat> result(decimal);
  // The plain style writes digits only: no grouping, no fraction unless asked for.
  if (formatter.numberStyle() == NumberFormatter::Style::none) result->applyPattern(u"#", status);
  // These settings must follow applyPattern, which sets grouping and fraction digits from the
  // pattern.
  result->setGroupingUsed(formatter.usesGroupingSeparator());
  result->setMinimumFractionDigits(formatter.minimumFractionDigits());
  result->setMaximumFractionDigits(formatter.maximumFractionDigits());
  result->setFormatWidth(formatter.formatWidth());
  result->setPadCharacter(toUnicode(formatter.paddingCharacter()));
  result->setPadPosition(static_cast<icu::DecimalFormat::EPadPosition>(formatter.paddingPosition()));
  result->setLenient(false);
  return U_SUCCESS(status) ? std::move(result) : nullptr;
}

}  // namespace platform::icu_bridge
