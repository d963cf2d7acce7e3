#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src/components/point_entry.h"
#include "src/network/records/data_model.h"
#include "src/network/records/sleep_data_model.h"

namespace app {

// The measures of the activity chart, in segment order.
enum class ActivityMeasure { steps, exercise, move, stand };

// A whole text read as a decimal number in the C locale (sign and exponent allowed, no blanks);
// none for anything else, and for numbers that are not finite.
std::optional<double> decimalNumber(const std::string& text);

// The activity series of a measure: a leading zero point with no label, then one point per day
// of the reply, in day order (a day synced late in its place), labelled "d MMM". A date that does
// not read as "yyyy-MM-dd" (after its first blank-separated piece) stands for now, in place and
// label; an unreadable value is 0.
std::vector<PointEntry> activitySeries(const DataModel& reply, ActivityMeasure measure);

// The sleep chart's columns: one per night whose date reads as "yyyy-MM-dd" and whose "status"
// and "time" hold a ":", in day order, labelled "dd MMM", with minutes in bed and asleep.
struct SleepSeries {
  std::vector<std::string> categories;
  std::vector<double> asleep;
  std::vector<double> inBed;
};
SleepSeries sleepSeries(const SleepDataModel& reply);

}  // namespace app
