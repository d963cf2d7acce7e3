/*
 * Scans the text of a health export for elements and collects step records, sleep records and
 * activity summaries from their attributes. The scan cuts out one element at a time and hands it
 * to a reader, which ignores other kinds, appends what it can read, and reports failure for a
 * wanted element it cannot read. Failures only raise a counter, so one bad record does not stop
 * the rest. Results are appended to what the caller passes in.
 */
#include "platform/health/health_export.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <string_view>

namespace platform {
namespace {

// The attribute's value inside one element's text, or none.
std::optional<std::string> attribute(const std::string& element, const std::string& name) {
  // The leading space and the =" make the whole name match, so asking for "type" does not find
  // "sourceType".
  const std::string key = " " + name + "=\"";
  const auto start = element.find(key);
  if (start == std::string::npos) return std::nullopt;
  const auto valueStart = start + key.size();
  const auto end = element.find('"', valueStart);
  if (end == std::string::npos) return std::nullopt;
  return element.substr(valueStart, end - valueStart);
}

// "2024-03-05 10:00:00 +0100" as a date.
std::optional<Date> exportDate(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::tm parts{};
  char sign = '+';
  int offset = 0;
  if (std::sscanf(text->c_str(), "%4d-%2d-%2d %2d:%2d:%2d %c%4d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                  &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &sign, &offset) != 8) {
    return std::nullopt;
  }
  // std::tm counts years from 1900 and months from 0.
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  // The offset is hours and minutes run together: +0100 is 100, so 3600 seconds. timegm takes the
  // parts as UTC, and subtracting turns 10:00 +0100 into 09:00 UTC.
  const double offsetSeconds = ((offset / 100) * 3600 + (offset % 100) * 60) * (sign == '-' ? -1 : 1);
  return Date(static_cast<double>(timegm(&parts)) - offsetSeconds);
}

std::optional<double> number(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  double value = 0;
  int used = 0;
  // %n stores how many characters were consumed and does not count as a conversion. Comparing it
  // with the size rejects trailing text such as "12abc".
  if (std::sscanf(text->c_str(), "%lf%n", &value, &used) != 1 || used != static_cast<int>(text->size())) {
    return std::nullopt;
  }
  return value;
}

// The export's sleep values as the store's value texts.
const std::map<std::string, std::string>& sleepValues() {
  static const std::map<std::string, std::string> values = {
      {"HKCategoryValueSleepAnalysisInBed", HKSleepValue::inBed},
      {"HKCategoryValueSleepAnalysisAsleep", HKSleepValue::asleep},
      {"HKCategoryValueSleepAnalysisAsleepUnspecified", HKSleepValue::asleep},
      {"HKCategoryValueSleepAnalysisAsleepCore", HKSleepValue::asleepCore},
      {"HKCategoryValueSleepAnalysisAsleepDeep", HKSleepValue::asleepDeep},
      {"HKCategoryValueSleepAnalysisAsleepREM", "Asleep REM"},
      {"HKCategoryValueSleepAnalysisAwake", HKSleepValue::awake},
  };
  return values;
}

// Adds what one element holds of the read types; false for one of those types that does not
// read (its text is never repeated: it holds the user's data).
bool readElement(std::string_view view, HealthExport& into) {
  const std::string element(view);
  if (element.starts_with("<ActivitySummary ")) {
    HKActivitySummary summary;
    const auto day = attribute(element, "dateComponents").value_or("");
    int year = 0, month = 0, dayOfMonth = 0;
    // A missing attribute arrives here as empty text, which fails the match and counts the summary
    // as skipped.
    if (std::sscanf(day.c_str(), "%4d-%2d-%2d", &year, &month, &dayOfMonth) != 3) return false;
    summary.day.year = year;
    summary.day.month = month;
    summary.day.day = dayOfMonth;
    // A missing or unreadable figure becomes 0 and the day is kept, unlike a step record, which is
    // dropped without its value.
    summary.activeEnergyBurned = number(attribute(element, "activeEnergyBurned")).value_or(0);
    summary.appleStandHours = number(attribute(element, "appleStandHours")).value_or(0);
    summary.appleExerciseTime = number(attribute(element, "appleExerciseTime")).value_or(0);
    into.activitySummaries.push_back(summary);
    return true;
  }
  if (!element.starts_with("<Record ")) return true;
  const auto type = attribute(element, "type");
  // An absent type compares unequal to both identifiers, so such a record is passed over without
  // being counted.
  if (type != HKIdentifier::stepCount && type != HKIdentifier::sleepAnalysis) return true;
  const auto start = exportDate(attribute(element, "startDate"));
  const auto end = exportDate(attribute(element, "endDate"));
  if (!start || !end) return false;
  if (type == HKIdentifier::stepCount) {
    const auto value = number(attribute(element, "value"));
    if (!value) return false;
    into.steps.push_back({*start, *end, *value});
    return true;
  }
  const auto found = sleepValues().find(attribute(element, "value").value_or(""));
  if (found == sleepValues().end()) return false;
  into.sleep.push_back({*start, *end, found->second});
  return true;
}

}  // namespace

void readHealthExport(const std::string& text, HealthExport& into) {
  // One pass: an element ends at its '>', and a '<' before it starts the next one, so no stretch
  // of the text is searched twice.
  for (std::size_t open = text.find('<'); open != std::string::npos;) {
    const auto close = text.find_first_of("<>", open + 1);
    // An element still open at the end of the text is dropped and not counted.
    if (close == std::string::npos) break;
    if (text[close] == '<') {
      open = close;
      continue;
    }
    // The view starts at '<' and leaves out the closing '>'.
    if (!readElement(std::string_view(text).substr(open, close - open), into)) ++into.skippedRecords;
    open = text.find('<', close + 1);
  }
}

}  // namespace platform
