#pragma once

#include <optional>

#include "platform/foundation/time_zone.h"

namespace platform {

// Parts of a date as a calendar reads them: what `Calendar::dateComponents` answers, what
// `Calendar::date` builds from, and amounts for `Calendar::adding`. Unset parts take no part.
// Months count from 1; weekdays from 1 = Sunday.
struct DateComponents {
  std::optional<TimeZone> timeZone{};
  std::optional<int> era{};
  std::optional<int> year{};
  std::optional<int> month{};
  std::optional<int> day{};
  std::optional<int> hour{};
  std::optional<int> minute{};
  std::optional<int> second{};
  std::optional<int> nanosecond{};
  std::optional<int> weekday{};
  std::optional<int> weekdayOrdinal{};
  std::optional<int> weekOfMonth{};
  std::optional<int> weekOfYear{};
  std::optional<int> yearForWeekOfYear{};

  bool operator==(const DateComponents&) const = default;
};

}  // namespace platform
