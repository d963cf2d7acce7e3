#include "src/base/selected_date.h"

#include "src/base/navigation_flags.h"

namespace app {

platform::Date selectedDate() {
  auto& stored = sessionNavigation().selectedDate;
  if (!stored) stored = platform::Date::now();
  return *stored;
}

void setSelectedDate(platform::Date date) { sessionNavigation().selectedDate = date; }

}  // namespace app
