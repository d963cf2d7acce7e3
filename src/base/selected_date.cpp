/*
 * Holds one date for the whole app, filled with the current moment at the first read unless
 * setSelectedDate came before it.
 */
#include "src/base/selected_date.h"

#include <optional>

namespace app {

namespace {

std::optional<platform::Date>& stored() {
  static std::optional<platform::Date> date;
  return date;
}

}  // namespace

platform::Date selectedDate() {
  if (!stored()) stored() = platform::Date::now();
  return *stored();
}

void setSelectedDate(platform::Date date) { stored() = date; }

}  // namespace app
