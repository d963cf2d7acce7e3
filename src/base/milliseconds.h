#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/date.h"

namespace app {

// A reply's time value, whole milliseconds since 1970, as a date.
platform::Date dateOfMilliseconds(std::int64_t milliseconds);
// The time value in `pattern`, in the device's locale and time zone.
std::string formatMilliseconds(std::int64_t milliseconds, const std::string& pattern);

}  // namespace app
