#include "src/base/milliseconds.h"

#include "src/base/date_helpers.h"

namespace app {

platform::Date dateOfMilliseconds(std::int64_t milliseconds) {
  return platform::Date(static_cast<double>(milliseconds) / 1000);
}

std::string formatMilliseconds(std::int64_t milliseconds, const std::string& pattern) {
  return dateToString(dateOfMilliseconds(milliseconds), pattern);
}

}  // namespace app
