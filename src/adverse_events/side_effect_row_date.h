#pragma once

#include <cstdint>
#include <string>

namespace app {

// The day of month with its English ordinal ("1st", "22nd", "11th") and the abbreviated month of a
// time value in milliseconds since 1970, in the device's calendar, locale and time zone.
struct SideEffectRowDate {
  std::string day;
  std::string month;
};
SideEffectRowDate sideEffectRowDate(std::int64_t milliseconds);

}  // namespace app
