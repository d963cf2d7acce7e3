#include "platform/health/health_export.h"

#include <cstdio>
#include <ctime>
#include <map>

namespace platform {
namespace {

// The attribute's value inside one element's text, or none.
std::optional<std::string> attribute(const std::string& element, const std::string& name) {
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
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  const double offsetSeconds = ((offset / 100) * 3600 + (offset % 100) * 60) * (sign == '-' ? -1 : 1);
  return Date(static_cast<double>(timegm(&parts)) - offsetSeconds);
}

std::optional<double> number(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  double value = 0;
  int used = 0;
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

}  // namespace

std::optional<std::string> readHealthExport(const std::string& text, HealthExport& into) {
  for (std::size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
    const auto close = text.find('>', open);
    if (close == std::string::npos) break;
    const std::string element = text.substr(open, close - open);
    if (element.starts_with("<ActivitySummary ")) {
      HKActivitySummary summary;
      const auto day = attribute(element, "dateComponents").value_or("");
      int year = 0, month = 0, dayOfMonth = 0;
      if (std::sscanf(day.c_str(), "%4d-%2d-%2d", &year, &month, &dayOfMonth) != 3) {
        return "An activity summary without a day: " + element;
      }
      summary.day.year = year;
      summary.day.month = month;
      summary.day.day = dayOfMonth;
      summary.activeEnergyBurned = number(attribute(element, "activeEnergyBurned")).value_or(0);
      summary.appleStandHours = number(attribute(element, "appleStandHours")).value_or(0);
      summary.appleExerciseTime = number(attribute(element, "appleExerciseTime")).value_or(0);
      into.activitySummaries.push_back(summary);
      continue;
    }
    if (!element.starts_with("<Record ")) continue;
    const auto type = attribute(element, "type");
    if (type != HKIdentifier::stepCount && type != HKIdentifier::sleepAnalysis) continue;
    const auto start = exportDate(attribute(element, "startDate"));
    const auto end = exportDate(attribute(element, "endDate"));
    if (!start || !end) return "A record without readable dates: " + element;
    if (type == HKIdentifier::stepCount) {
      const auto value = number(attribute(element, "value"));
      if (!value) return "A step record without a number: " + element;
      into.steps.push_back({*start, *end, *value});
      continue;
    }
    const auto found = sleepValues().find(attribute(element, "value").value_or(""));
    if (found == sleepValues().end()) return "A sleep record of an unknown kind: " + element;
    into.sleep.push_back({*start, *end, found->second});
  }
  return std::nullopt;
}

}  // namespace platform
