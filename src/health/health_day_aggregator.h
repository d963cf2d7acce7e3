#pragma once

#include <string>
#include <vector>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date.h"
#include "platform/health/health_store.h"
#include "src/health/health_kit_data_model.h"

namespace app {

// Sums health samples into local days. A step day runs from midnight to midnight; a sleep day
// from 18:00 the evening before to 18:00, and carries the date on which it ends. Only the days
// given at construction collect anything; what falls outside them is dropped.
//
// A step sample that spans several days is shared among them in proportion to its overlap with
// each, in whole steps that add up to the sample's. Sleep intervals of one kind (in bed, asleep)
// are merged before they are summed, so samples of several sources that overlap count once and no
// day holds more than its length.
class HealthDayAggregator {
 public:
  // The days from the day of `firstDay` to the day of `lastDay`, both included.
  HealthDayAggregator(const platform::Calendar& calendar, platform::Date firstDay, platform::Date lastDay);

  // Where the days' samples begin and end: the first midnight and the last, and the 18:00
  // boundaries of the first and the last sleep day.
  platform::Date stepsStart() const { return midnights_.front(); }
  platform::Date stepsEnd() const { return midnights_.back(); }
  platform::Date sleepStart() const { return sleepBoundaries_.front(); }
  platform::Date sleepEnd() const { return sleepBoundaries_.back(); }
  const std::vector<std::string>& dayTexts() const { return dayTexts_; }

  void addSteps(const std::vector<platform::HKQuantitySample>& samples);
  // "In Bed" samples count as time in bed, samples whose value contains "asleep" (any case) as
  // time asleep, others (awake) not at all.
  void addSleep(const std::vector<platform::HKCategorySample>& samples);
  void addActivitySummaries(const std::vector<platform::HKActivitySummary>& summaries);

  // One record per day of the window, oldest first, a day without samples as a record of its date
  // alone (sent as zero): a day whose samples moved to another day (a zone change) or went is
  // sent again whole, so the back end keeps no steps or sleep the samples no longer make. None at
  // all when no day received anything: a health store that withholds access answers with nothing,
  // which must not wipe what the back end holds.
  std::vector<healthKitDataModel> records() const;

 private:
  struct Interval {
    double start;
    double end;
  };
  // Merges the intervals and adds their seconds to the sleep days they cover.
  void addMerged(std::vector<Interval> intervals, std::vector<double>& seconds) const;

  std::vector<platform::Date> midnights_;       // one more than the days
  std::vector<platform::Date> sleepBoundaries_;  // one more than the days
  std::vector<std::string> dayTexts_;
  std::vector<healthKitDataModel> days_;
  std::vector<double> inBedSeconds_;
  std::vector<double> asleepSeconds_;
};

}  // namespace app
