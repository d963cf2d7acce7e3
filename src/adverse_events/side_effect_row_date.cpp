#include "src/adverse_events/side_effect_row_date.h"

#include "src/base/date_helpers.h"
#include "src/base/milliseconds.h"

namespace app {

std::string ordinalSuffix(int day) {
  switch (day) {
    case 1:
    case 21:
    case 31:
      return "st";
    case 2:
    case 22:
      return "nd";
    case 3:
    case 23:
      return "rd";
    default:
      return "th";
  }
}

SideEffectRowDate sideEffectRowDate(std::int64_t milliseconds) {
  const int day = CalendarHelper().dayOfMonth(dateOfMilliseconds(milliseconds));
  return {std::to_string(day) + ordinalSuffix(day), formatMilliseconds(milliseconds, "MMM")};
}

}  // namespace app
