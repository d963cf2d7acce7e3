#include "src/adverse_events/side_effect_row_date.h"

#include "src/base/date_helpers.h"
#include "src/base/milliseconds.h"
#include "src/base/reply_dates.h"

namespace app {

SideEffectRowDate sideEffectRowDate(std::int64_t milliseconds) {
  const int day = CalendarHelper().dayOfMonth(dateOfMilliseconds(milliseconds));
  return {dayWithOrdinal(day), formatMilliseconds(milliseconds, "MMM")};
}

}  // namespace app
