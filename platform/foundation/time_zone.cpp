/*
 * Turns time-zone names into checked `TimeZone` values and answers questions about them through
 * ICU. Names from callers, the abbreviation table and the device all pass through
 * `withIdentifier`, which refuses what ICU does not recognise; `gmt` alone builds its value
 * directly. A value holds just its identifier, so offsets and short names are worked out through
 * `icu_bridge` for the date asked about.
 */
#include "platform/foundation/time_zone.h"

#include <unicode/strenum.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <memory>

#include "platform/foundation/device.h"
#include "platform/foundation/icu_bridge.h"

namespace platform {

std::optional<TimeZone> TimeZone::withIdentifier(std::string_view identifier) {
  if (identifier.empty()) return std::nullopt;
  // ICU hands over a new object the caller must delete. For a name it does not know it gives a
  // placeholder zone rather than null, so the ID has to be read back to tell failure.
  std::unique_ptr<icu::TimeZone> zone(
      icu::TimeZone::createTimeZone(icu_bridge::toUnicode(identifier)));
  icu::UnicodeString resolved;
  zone->getID(resolved);
  if (resolved == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) return std::nullopt;
  // A custom offset comes back normalised ("GMT+5" -> "GMT+05:00"); named zones keep their name.
  return TimeZone(identifier.starts_with("GMT") && identifier.size() > 3 ? icu_bridge::toUtf8(resolved)
                                                                          : std::string(identifier));
}

std::optional<TimeZone> TimeZone::withAbbreviation(std::string_view abbreviation) {
  const auto& table = abbreviationDictionary();
  auto found = table.find(abbreviation);
  // The match is exact, so "pst" finds nothing although "PST" is listed.
  if (found == table.end()) return std::nullopt;
  return withIdentifier(found->second);
}

TimeZone TimeZone::current() {
  return withIdentifier(Device::current().timeZoneIdentifier).value_or(gmt());
}

// Skips the ICU lookup, so `current` has a fallback that cannot itself come back empty.
TimeZone TimeZone::gmt() { return TimeZone("GMT"); }

std::vector<std::string> TimeZone::knownTimeZoneIdentifiers() {
  // The tz database's own list carries today's names ("Asia/Kolkata"), where ICU's canonical
  // ones keep older spellings ("Asia/Calcutta"); ICU's serves when the list is not installed.
  std::vector<std::string> result;
  // If the file cannot be opened, the loop below ends at once and `result` stays empty, which
  // leads to the ICU list.
  std::ifstream zoneTable("/usr/share/zoneinfo/zone.tab");
  for (std::string line; std::getline(zoneTable, line);) {
    if (line.empty() || line.front() == '#') continue;
    std::istringstream fields(line);
    std::string country, coordinates, identifier;
    // The name is the third column, and any remarks after it are left unread. Names the installed
    // ICU does not know are dropped, so a listed name can be made into a zone.
    if (fields >> country >> coordinates >> identifier && withIdentifier(identifier)) result.push_back(identifier);
  }
  if (result.empty()) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::StringEnumeration> ids(icu::TimeZone::createTimeZoneIDEnumeration(
        UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, nullptr, status));
    // The status is tested before `ids` is touched, since a failed creation may leave it null.
    while (const icu::UnicodeString* id = U_SUCCESS(status) ? ids->snext(status) : nullptr) {
      result.push_back(icu_bridge::toUtf8(*id));
    }
  }
  // The file is ordered by country code, not by zone name.
  std::sort(result.begin(), result.end());
  return result;
}

// Summer and winter forms share a zone: "EST" and "EDT" both give "America/New_York". An
// abbreviation therefore picks a place, not a fixed offset, and "EST" asked about a July date
// answers with the summer offset.
const std::map<std::string, std::string, std::less<>>& TimeZone::abbreviationDictionary() {
  static const std::map<std::string, std::string, std::less<>> table = {
      {"ADT", "America/Halifax"},     {"AKDT", "America/Juneau"},
      {"AKST", "America/Juneau"},     {"ART", "America/Argentina/Buenos_Aires"},
      {"AST", "America/Halifax"},     {"BDT", "Asia/Dhaka"},
      {"BRST", "America/Sao_Paulo"},  {"BRT", "America/Sao_Paulo"},
      {"BST", "Europe/London"},       {"CAT", "Africa/Harare"},
      {"CDT", "America/Chicago"},     {"CEST", "Europe/Paris"},
      {"CET", "Europe/Paris"},        {"CLST", "America/Santiago"},
      {"CLT", "America/Santiago"},    {"COT", "America/Bogota"},
      {"CST", "America/Chicago"},     {"EAT", "Africa/Addis_Ababa"},
      {"EDT", "America/New_York"},    {"EEST", "Europe/Athens"},
      {"EET", "Europe/Athens"},       {"EST", "America/New_York"},
      {"GMT", "GMT"},                 {"GST", "Asia/Dubai"},
      {"HKT", "Asia/Hong_Kong"},      {"HST", "Pacific/Honolulu"},
      {"ICT", "Asia/Bangkok"},        {"IRST", "Asia/Tehran"},
      {"IST", "Asia/Kolkata"},        {"JST", "Asia/Tokyo"},
      {"KST", "Asia/Seoul"},          {"MDT", "America/Denver"},
      {"MSD", "Europe/Moscow"},       {"MSK", "Europe/Moscow"},
      {"MST", "America/Denver"},      {"NDT", "America/St_Johns"},
      {"NST", "America/St_Johns"},    {"NZDT", "Pacific/Auckland"},
      {"NZST", "Pacific/Auckland"},   {"PDT", "America/Los_Angeles"},
      {"PET", "America/Lima"},        {"PHT", "Asia/Manila"},
      {"PKT", "Asia/Karachi"},        {"PST", "America/Los_Angeles"},
      {"SGT", "Asia/Singapore"},      {"TRT", "Europe/Istanbul"},
      {"UTC", "UTC"},                 {"WAT", "Africa/Lagos"},
      {"WEST", "Europe/Lisbon"},      {"WET", "Europe/Lisbon"},
      {"WIT", "Asia/Jakarta"},
  };
  return table;
}

int TimeZone::secondsFromGMT(Date date) const {
  int32_t raw = 0;
  int32_t daylight = 0;
  UErrorCode status = U_ZERO_ERROR;
  // `false` says the date is in UTC, not local wall time. ICU answers in milliseconds: Berlin in
  // July gives 3600000 + 3600000, hence 7200 seconds. West of Greenwich the result is negative,
  // and a failure gives 0.
  icu_bridge::toIcu(*this)->getOffset(icu_bridge::toUDate(date), false, raw, daylight, status);
  return U_SUCCESS(status) ? (raw + daylight) / 1000 : 0;
}

bool TimeZone::isDaylightSavingTime(Date date) const {
  int32_t raw = 0;
  int32_t daylight = 0;
  UErrorCode status = U_ZERO_ERROR;
  icu_bridge::toIcu(*this)->getOffset(icu_bridge::toUDate(date), false, raw, daylight, status);
  return U_SUCCESS(status) && daylight != 0;
}

std::string TimeZone::abbreviation(Date date) const {
  icu::UnicodeString name;
  // ICU's name lookup takes no date, so the daylight flag chooses between "PST" and "PDT". The
  // fixed locale keeps the text independent of the device's language.
  icu_bridge::toIcu(*this)->getDisplayName(isDaylightSavingTime(date), icu::TimeZone::SHORT,
                                           icu::Locale("en_US"), name);
  return icu_bridge::toUtf8(name);
}

}  // namespace platform
