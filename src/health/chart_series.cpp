#include "src/health/chart_series.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/foundation/date.h"
#include "platform/foundation/date_formatter.h"

namespace app {
namespace {

// Reads "yyyy-MM-dd" in the device's locale and time zone and writes the date as `pattern`.
class DayLabeller {
 public:
  explicit DayLabeller(const std::string& pattern) {
    reader_.setDateFormat("yyyy-MM-dd");
    writer_.setDateFormat(pattern);
  }
  std::optional<std::string> label(const std::string& text) const {
    const auto date = reader_.date(text);
    if (!date) return std::nullopt;
    return writer_.string(*date);
  }
  std::string label(platform::Date date) const { return writer_.string(date); }

 private:
  platform::DateFormatter reader_;
  platform::DateFormatter writer_;
};

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  if (text.empty()) parts.emplace_back();
  return parts;
}

std::string firstPiece(const std::string& text) {
  std::istringstream stream(text);
  std::string piece;
  stream >> piece;
  return piece;
}

const std::string& measureText(const Datum& day, ActivityMeasure measure) {
  switch (measure) {
    case ActivityMeasure::steps: return day.steps;
    case ActivityMeasure::exercise: return day.exercise;
    case ActivityMeasure::move: return day.move;
    case ActivityMeasure::stand: return day.stand;
  }
  return day.steps;
}

// A value cut toward zero; what does not fit a 64-bit integer counts as 0.
std::int64_t wholeValue(const std::string& text) {
  const auto value = decimalNumber(text.find('.') == std::string::npos ? text + ".00" : text);
  if (!value || std::fabs(*value) >= 9.2e18) return 0;
  return static_cast<std::int64_t>(std::trunc(*value));
}

}  // namespace

std::optional<double> decimalNumber(const std::string& text) {
  std::string_view digits(text);
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || (digits.front() == '-' && text.front() == '+')) return std::nullopt;
  double value = 0;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (failure != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<PointEntry> activitySeries(const DataModel& reply, ActivityMeasure measure) {
  const DayLabeller labeller("d MMM");
  std::vector<PointEntry> series{{0, ""}};
  for (const auto& day : reply.data) {
    const auto label = labeller.label(firstPiece(day.date));
    series.push_back({wholeValue(measureText(day, measure)), label.value_or(labeller.label(platform::Date::now()))});
  }
  return series;
}

SleepSeries sleepSeries(const SleepDataModel& reply) {
  const DayLabeller labeller("dd MMM");
  SleepSeries series;
  for (const auto& night : reply.data) {
    const auto status = split(night.status, ':');
    const auto time = split(night.time, ':');
    const auto label = labeller.label(night.date);
    if (!label || label->empty() || status.size() < 2 || time.size() < 2) continue;
    series.categories.push_back(*label);
    series.inBed.push_back(decimalNumber(time[0]).value_or(0));
    series.asleep.push_back(decimalNumber(time[1]).value_or(0));
  }
  return series;
}

}  // namespace app
