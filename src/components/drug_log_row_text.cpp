/*
 * Turns one log entry into display strings, all three date parts taken from the same scheduled
 * moment.
 */
#include "src/components/drug_log_row_text.h"

#include "platform/foundation/calendar.h"
#include "src/base/date_helpers.h"
#include "src/base/milliseconds.h"
#include "src/base/reply_dates.h"

namespace app {

DrugLogRowText drugLogRowText(const StudyDrugLogData& entry) {
  // An entry without a start date is treated as 0 milliseconds, so its row still shows a time and
  // day.
  const platform::Date scheduled = dateOfMilliseconds(entry.startDate.value_or(0));
  const int day = platform::Calendar::current().component(platform::Calendar::Component::day, scheduled);
  return {entry.comments.value_or(""), dateToString(scheduled, "hh:mm a"), dayWithOrdinal(day),
          dateToString(scheduled, "MMM")};
}

}  // namespace app
