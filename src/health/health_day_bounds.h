#pragma once

#include <optional>
#include <string>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date.h"

namespace app {

// Where one health day lies in a calendar's zone, the day named by the midnight that starts it:
// its steps from that midnight to the next, its sleep from 18:00 the evening before to 18:00 on
// the day (a night carries the date on which it ends). A day of a summer-time change is as long
// as the zone makes it, 23 or 25 hours.
struct HealthDayBounds {
  platform::Date stepsStart;
  platform::Date stepsEnd;
  platform::Date sleepStart;
  platform::Date sleepEnd;
  bool operator==(const HealthDayBounds&) const = default;
};
HealthDayBounds healthDayBounds(const platform::Calendar& calendar, platform::Date midnight);

// The midnight that starts the day after the one `midnight` starts.
platform::Date nextMidnight(const platform::Calendar& calendar, platform::Date midnight);
// 18:00 on the day before the one `midnight` starts: where that day's sleep begins.
platform::Date eveningBefore(const platform::Calendar& calendar, platform::Date midnight);

// A day as the health upload names it, "yyyy-MM-dd", in the calendar's zone.
std::string healthDayText(const platform::Calendar& calendar, platform::Date date);
// The midnight that starts the day `text` names in the calendar's zone; none for a text that
// names no day so.
std::optional<platform::Date> healthDayMidnight(const platform::Calendar& calendar, const std::string& text);

}  // namespace app
