/*
 * Sorts step samples, sleep samples and activity summaries into totals per day. The constructor
 * fixes the window by listing the midnights and the 18:00 boundaries, and sizes the per-day
 * vectors to match, so one index means the same day in all of them. Steps and merged sleep are cut
 * at their boundaries by spread, while summaries are matched by the text of their date. The add
 * methods may run in any order before records(), which puts in the dates.
 */
#include "src/health/health_day_aggregator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "src/health/health_day_bounds.h"

namespace app {

using platform::Calendar;
using platform::Date;

namespace {

// The index of the day [bounds[i], bounds[i + 1]) that holds `time`, or none outside them.
std::optional<std::size_t> dayHolding(const std::vector<Date>& bounds, double time) {
  // Finds the first bound later than `time`, so a time equal to a bound belongs to the day
  // starting there. With bounds 0, 100 and 200, time 100 gives day 1 and time 200 gives none.
  const auto after = std::upper_bound(bounds.begin(), bounds.end(), time,
                                      [](double t, const Date& bound) { return t < bound.timeIntervalSince1970(); });
  if (after == bounds.begin() || after == bounds.end()) return std::nullopt;
  return static_cast<std::size_t>(after - bounds.begin() - 1);
}

// Calls `add(day, from, to)` for each day of `bounds` that [start, end) overlaps, with the part
// [from, to) that falls in it.
template <class Add>
void spread(const std::vector<Date>& bounds, double start, double end, Add add) {
  const double first = bounds.front().timeIntervalSince1970();
  const double last = bounds.back().timeIntervalSince1970();
  // Clamping has to come before dayHolding, which gives none for a start ahead of the window and
  // would lose the whole interval. With bounds 0, 100 and 200, [-50, 150) becomes [0, 100) on day
  // 0 and [100, 150) on day 1.
  start = std::max(start, first);
  end = std::min(end, last);
  if (start >= end) return;
  for (auto day = dayHolding(bounds, start); day && *day + 1 < bounds.size(); ++*day) {
    const double dayStart = bounds[*day].timeIntervalSince1970();
    const double dayEnd = bounds[*day + 1].timeIntervalSince1970();
    if (dayStart >= end) break;
    add(*day, std::max(start, dayStart), std::min(end, dayEnd));
  }
}

bool isAsleep(const std::string& value) {
  std::string lower(value);
  // The unsigned char parameter matters: tolower is undefined for the negative values a plain char
  // can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("asleep") != std::string::npos;
}

std::string dayText(const platform::DateComponents& day) {
  // The remainders bound each number so that the text fits the buffer. An absent month or day
  // writes 00, which matches no day of the window.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year.value_or(0) % 10000, day.month.value_or(0) % 100,
                day.day.value_or(0) % 100);
  return text;
}

// A sample's steps as a whole count; none for a value no health store gives.
std::optional<std::int64_t> wholeSteps(double value) {
  // Checked before llround, whose result is unspecified for a value that does not fit.
  if (!std::isfinite(value) || std::fabs(value) > 1e15) return std::nullopt;
  return std::llround(value);
}

// Whole minutes of a number of seconds, a started minute counting whole (59 s give 1, 61 s 2).
std::int64_t wholeMinutes(double seconds) {
  // The small addend makes up for rounding in differences of times: 60.9999999 counts as 61 s and
  // gives 2 minutes, where a bare floor would give 1.
  const auto whole = static_cast<std::int64_t>(std::floor(seconds + 1e-6));
  return (whole + 59) / 60;
}

}  // namespace

HealthDayAggregator::HealthDayAggregator(const Calendar& calendar, Date firstDay, Date lastDay) {
  Date midnight = calendar.startOfDay(firstDay);
  const Date lastMidnight = calendar.startOfDay(lastDay);
  // The pass beyond the last day adds its boundaries but no text, so two days give three
  // midnights. A first day after the last leaves one boundary and no days, so front() and back()
  // still hold.
  for (;;) {
    midnights_.push_back(midnight);
    sleepBoundaries_.push_back(eveningBefore(calendar, midnight));
    if (midnight > lastMidnight) break;
    dayTexts_.push_back(healthDayText(calendar, midnight));
    midnight = nextMidnight(calendar, midnight);
  }
  days_.resize(dayTexts_.size());
  inBedSeconds_.assign(dayTexts_.size(), 0);
  asleepSeconds_.assign(dayTexts_.size(), 0);
}

void HealthDayAggregator::addSteps(const std::vector<platform::HKQuantitySample>& samples) {
  for (const auto& sample : samples) {
    const auto steps = wholeSteps(sample.value);
    if (!steps) continue;
    const double start = sample.startDate.timeIntervalSince1970();
    const double end = sample.endDate.timeIntervalSince1970();
    const auto add = [this](std::size_t day, std::int64_t count) {
      // Even a count of 0 makes the field present, and records() then takes the day as one with
      // data.
      days_[day].stepsCount = days_[day].stepsCount.value_or(0) + static_cast<double>(count);
    };
    // Also catches an end before its start, and keeps countedBy from dividing by zero.
    if (end <= start) {
      // An instant counts whole on its own day.
      if (const auto day = dayHolding(midnights_, start)) add(*day, *steps);
      continue;
    }
    // Each day takes the steps counted by its end less those counted by its start, each rounded
    // the same way: whole shares that add up to the sample, all of it on a day it fits in.
    const auto countedBy = [&](double time) { return std::llround(*steps * ((time - start) / (end - start))); };
    // Five steps spread evenly over two days count 0, 3 and 5 at the boundaries, so the days get 3
    // and 2; rounding each share by itself would give 3 and 3.
    spread(midnights_, start, end, [&](std::size_t day, double from, double to) {
      add(day, countedBy(to) - countedBy(from));
    });
  }
}

void HealthDayAggregator::addSleep(const std::vector<platform::HKCategorySample>& samples) {
  std::vector<Interval> inBed;
  std::vector<Interval> asleep;
  for (const auto& sample : samples) {
    const Interval interval{sample.startDate.timeIntervalSince1970(), sample.endDate.timeIntervalSince1970()};
    if (interval.end <= interval.start) continue;
    if (sample.value == platform::HKSleepValue::inBed) {
      inBed.push_back(interval);
    } else if (isAsleep(sample.value)) {
      asleep.push_back(interval);
    }
  }
  // The kinds are merged apart because time asleep normally lies within time in bed. Merging sees
  // the samples of one call only, so overlapping samples have to come in the same call.
  addMerged(std::move(inBed), inBedSeconds_);
  addMerged(std::move(asleep), asleepSeconds_);
  // Minutes are rounded once, from the day's total seconds: two stretches of 61 s make 122 s and 3
  // minutes, not 2 and 2.
  for (std::size_t day = 0; day < days_.size(); ++day) {
    if (inBedSeconds_[day] > 0) days_[day].time = wholeMinutes(inBedSeconds_[day]);
    if (asleepSeconds_[day] > 0) days_[day].asleepTime = wholeMinutes(asleepSeconds_[day]);
  }
}

void HealthDayAggregator::addMerged(std::vector<Interval> intervals, std::vector<double>& seconds) const {
  // Merging in one pass needs the intervals by start. [0, 10), [5, 8) and [10, 20) become [0, 20):
  // the second lies inside the first, and the third touches its end.
  std::sort(intervals.begin(), intervals.end(), [](const Interval& a, const Interval& b) { return a.start < b.start; });
  auto add = [&](const Interval& merged) {
    spread(sleepBoundaries_, merged.start, merged.end,
           [&](std::size_t day, double from, double to) { seconds[day] += to - from; });
  };
  std::optional<Interval> running;
  for (const auto& interval : intervals) {
    if (running && interval.start <= running->end) {
      running->end = std::max(running->end, interval.end);
      continue;
    }
    if (running) add(*running);
    running = interval;
  }
  if (running) add(*running);
}

void HealthDayAggregator::addActivitySummaries(const std::vector<platform::HKActivitySummary>& summaries) {
  std::map<std::string, std::size_t> dayIndex;
  for (std::size_t day = 0; day < dayTexts_.size(); ++day) dayIndex.emplace(dayTexts_[day], day);
  for (const auto& summary : summaries) {
    // A summary names a day and not a time, so it is found by text; dayText has to write the same
    // form as healthDayText or nothing matches.
    const auto found = dayIndex.find(dayText(summary.day));
    if (found == dayIndex.end()) continue;
    auto& day = days_[found->second];
    day.move = day.move.value_or(0) + summary.activeEnergyBurned;
    day.standHours = day.standHours.value_or(0) + summary.appleStandHours;
    day.excersice = day.excersice.value_or(0) + summary.appleExerciseTime;
  }
}

std::vector<healthKitDataModel> HealthDayAggregator::records() const {
  const auto empty = [](const healthKitDataModel& day) { return day == healthKitDataModel{}; };
  // Works because days_ never carries dates: they go into the copy below, and a dated day would
  // not equal an empty one.
  if (std::all_of(days_.begin(), days_.end(), empty)) return {};
  std::vector<healthKitDataModel> records = days_;
  for (std::size_t day = 0; day < records.size(); ++day) records[day].date = dayTexts_[day];
  return records;
}

}  // namespace app
