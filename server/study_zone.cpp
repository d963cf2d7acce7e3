/*
 * Uses ICU to check zone names and to find a moment's calendar day by adding the zone's offset.
 */
#include "server/study_zone.h"

#include <memory>

#include <unicode/timezone.h>
#include <unicode/ucal.h>

#include "server/handlers.h"

namespace study_server {

bool isKnownZone(const std::string& name) {
  const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
  icu::UnicodeString resolved;
  // ICU gives an unknown name a placeholder zone, not null, so its ID must be compared.
  return zone && zone->getID(resolved) != icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID);
}

std::string dayInZone(const std::string& zone, std::int64_t seconds) {
  const std::unique_ptr<icu::TimeZone> found(zone.empty() ? icu::TimeZone::createDefault()
                                                          : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
  std::int32_t raw = 0;
  std::int32_t daylight = 0;
  UErrorCode status = U_ZERO_ERROR;
  found->getOffset(static_cast<UDate>(seconds) * 1000.0, false, raw, daylight, status);
  if (U_FAILURE(status)) raw = daylight = 0;
  // Offsets are milliseconds: for Berlin in winter, 3600000 / 1000 moves 23:30 UTC to 00:30 the
  // next day.
  return dayText(seconds + (raw + daylight) / 1000);
}

}  // namespace study_server
