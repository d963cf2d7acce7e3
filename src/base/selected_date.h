#pragma once

#include "platform/foundation/date.h"

namespace app {

// The day selected in the app's week strips (the calendar's, the text-note diary's), shared by
// them: the current moment the first time it is read, then kept while the app runs.
platform::Date selectedDate();
void setSelectedDate(platform::Date date);

}  // namespace app
