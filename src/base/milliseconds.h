#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/date.h"

namespace app {

// A reply's time value, whole milliseconds since 1970, as a date.
platform::Date dateOfMilliseconds(std::int64_t milliseconds);
// The time value in `pattern`, in the device's locale and time zone.
std::string formatMilliseconds(std::int64_t milliseconds, const std::string& pattern);

// A calendar day sent as a time value: the day `date` falls on in the phone's zone, as that day's
// noon in UTC. A moment names no day until a zone splits it, and the back end knows no phone's
// zone: read in UTC, this one names the day picked wherever it is read, and so does it in any zone
// from twelve hours behind UTC to eleven ahead.
std::int64_t dayAsMilliseconds(platform::Date date);
// The day a time value sent so names (its day in UTC), in `pattern` and the device's locale.
std::string formatDayMilliseconds(std::int64_t milliseconds, const std::string& pattern);

}  // namespace app
