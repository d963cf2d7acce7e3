/*
 * Turns the activity and sleep replies into the points and columns of their charts. Both series
 * take the same path: read each day's date from text, reduce its values to numbers, sort by date,
 * then write the labels. They part ways on an unreadable date: activity places that day at the
 * present moment, while sleep leaves the night out.
 */
#include "src/health/chart_series.h"

#include <algorithm>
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
  std::optional<platform::Date> read(const std::string& text) const { return reader_.date(text); }
  std::string label(platform::Date date) const { return writer_.string(date); }

 private:
  platform::DateFormatter reader_;
  platform::DateFormatter writer_;
};

// std::getline yields no empty piece after a final separator and none for an empty text, so both
// are added by hand: "7:" gives "7" and "", and "" gives one empty piece. Callers can therefore
// count pieces by separators.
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
  // With ".00" appended an empty text still reads as a number, 0. "-3.7" is cut to -3.
  const auto value = decimalNumber(text.find('.') == std::string::npos ? text + ".00" : text);
  // The bound lies just under the 64-bit limit of about 9.22e18, so the cast below is always
  // defined.
  if (!value || std::fabs(*value) >= 9.2e18) return 0;
  return static_cast<std::int64_t>(std::trunc(*value));
}

}  // namespace

std::optional<double> decimalNumber(const std::string& text) {
  std::string_view digits(text);
  // std::from_chars takes a minus but no plus, so the plus is dropped first; the next check then
  // refuses "+-5".
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || (digits.front() == '-' && text.front() == '+')) return std::nullopt;
  double value = 0;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Parsing stops at the first character that does not fit, so the end must be reached: "12h" is
  // refused rather than read as 12.
  if (failure != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<PointEntry> activitySeries(const DataModel& reply, ActivityMeasure measure) {
  const DayLabeller labeller("d MMM");
  std::vector<std::pair<platform::Date, std::int64_t>> days;
  for (const auto& day : reply.data) {
    days.emplace_back(labeller.read(firstPiece(day.date)).value_or(platform::Date::now()),
                      wholeValue(measureText(day, measure)));
  }
  // A day synced late is drawn in its place, not after the days that followed it.
  std::stable_sort(days.begin(), days.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PointEntry> series{{0, ""}};
  for (const auto& [date, value] : days) series.push_back({value, labeller.label(date)});
  return series;
}

SleepSeries sleepSeries(const SleepDataModel& reply) {
  const DayLabeller labeller("dd MMM");
  struct Night {
    platform::Date date;
    double inBed;
    double asleep;
  };
  std::vector<Night> nights;
  for (const auto& night : reply.data) {
    const auto status = split(night.status, ':');
    const auto time = split(night.time, ':');
    const auto date = labeller.read(night.date);
    // Both texts need two pieces, though only those of the time are used: "430:390" gives 430 in
    // bed and 390 asleep. A piece that is no number counts as 0 and keeps the night.
    if (!date || labeller.label(*date).empty() || status.size() < 2 || time.size() < 2) continue;
    nights.push_back({*date, decimalNumber(time[0]).value_or(0), decimalNumber(time[1]).value_or(0)});
  }
  std::stable_sort(nights.begin(), nights.end(), [](const Night& a, const Night& b) { return a.date < b.date; });
  SleepSeries series;
  // The three lists grow together, so one index means the same night in each.
  for (const auto& night : nights) {
    series.categories.push_back(labeller.label(night.date));
    series.inBed.push_back(night.inBed);
    series.asleep.push_back(night.asleep);
  }
  return series;
}

}  // namespace app
