#pragma once

// The time zones the server reads: a zone a phone names, and the study's own, whose midnights
// split the days it files what arrives under.
#include <cstdint>
#include <string>

namespace study_server {

// Whether the time zone database (ICU's, as the phone's) knows a zone of that name: one of its
// zones ("Europe/Berlin", "UTC") or an offset it reads ("GMT+05:30"). The server links no
// platform code: this is the test the phone's `TimeZone::withIdentifier` makes.
bool isKnownZone(const std::string& name);

// The day, "2026-12-16", on which `seconds` since 1970 falls in `zone`; an empty `zone` is the
// machine's own.
std::string dayInZone(const std::string& zone, std::int64_t seconds);

}  // namespace study_server
