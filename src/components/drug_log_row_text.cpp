#include "src/components/drug_log_row_text.h"

#include <sstream>
#include <vector>

#include "platform/foundation/calendar.h"
#include "src/base/date_helpers.h"
#include "src/base/milliseconds.h"

namespace app {

std::string ordinalDay(int day) {
  const int lastTwo = day % 100;
  const char* suffix = "th";
  if (lastTwo < 11 || lastTwo > 13) {
    switch (day % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return std::to_string(day) + suffix;
}

DrugLogRowText drugLogRowText(const StudyDrugLogData& entry) {
  const platform::Date scheduled = dateOfMilliseconds(entry.startDate.value_or(0));
  // The time is what follows the date in the full text; a day-period of several words keeps its
  // first word only, as the row has room for one.
  std::istringstream words(dateToString(scheduled, "dd-MM-yyyy hh:mm a"));
  std::vector<std::string> parts;
  for (std::string word; std::getline(words, word, ' ');) parts.push_back(word);
  std::string time;
  if (parts.size() >= 3) {
    time = parts[1] + " " + parts[2];
  } else if (parts.size() == 2) {
    time = parts[1];
  }
  const int day = platform::Calendar::current().component(platform::Calendar::Component::day, scheduled);
  return {entry.comments.value_or(""), time, ordinalDay(day), dateToString(scheduled, "MMM")};
}

}  // namespace app
