/*
 * Converts millisecond counts to dates and formatted text, dividing as double so that fractions
 * survive: 1500 becomes 1.5 seconds.
 */
#include "src/medications/milliseconds.h"

#include "src/app/date_helpers.h"

namespace app {

platform::Date dateOfMilliseconds(std::int64_t milliseconds) {
  return platform::Date(static_cast<double>(milliseconds) / 1000);
}

std::string formatMilliseconds(std::int64_t milliseconds, const std::string& pattern) {
  return dateToString(dateOfMilliseconds(milliseconds), pattern);
}

}  // namespace app
