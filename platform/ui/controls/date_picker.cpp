#include "platform/ui/controls/date_picker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/foundation/date_formatter.h"

namespace platform {

namespace {
constexpr TimeInterval kDay = 24 * 60 * 60;
}  // namespace

UIDatePicker::UIDatePicker(CGRect frame) : UIControl(frame), date_(Date::now()) {}

Date UIDatePicker::clamped(Date date) const {
  if (minimumDate_ && date < *minimumDate_) date = *minimumDate_;
  if (maximumDate_ && date > *maximumDate_) date = *maximumDate_;
  return date;
}

void UIDatePicker::setDate(Date date, bool) { date_ = clamped(date); }

void UIDatePicker::setMinimumDate(std::optional<Date> date) {
  minimumDate_ = date;
  date_ = clamped(date_);
}

void UIDatePicker::setMaximumDate(std::optional<Date> date) {
  maximumDate_ = date;
  date_ = clamped(date_);
}

void UIDatePicker::setCountDownDuration(TimeInterval duration) {
  const TimeInterval step = 60.0 * std::max(1, minuteInterval);
  countDownDuration_ = std::floor(std::clamp(duration, 0.0, kDay - 1) / step) * step;
}

void UIDatePicker::simulatePick(Date date) {
  if (!acceptsTouches()) return;
  const Date before = date_;
  setDate(date);
  if (date_ != before) sendActions(UIControlEventValueChanged);
}

void UIDatePicker::simulatePickDuration(TimeInterval duration) {
  if (!acceptsTouches()) return;
  const TimeInterval before = countDownDuration_;
  setCountDownDuration(duration);
  if (countDownDuration_ != before) sendActions(UIControlEventValueChanged);
}

std::optional<std::string> UIDatePicker::displayedText() const {
  if (datePickerMode == Mode::countDownTimer) {
    const int minutes = static_cast<int>(countDownDuration_ / 60);
    const int hours = minutes / 60;
    return std::to_string(hours) + (hours == 1 ? " hour " : " hours ") + std::to_string(minutes % 60) + " min";
  }
  DateFormatter formatter;
  formatter.setLocale(locale.value_or(Locale::current()));
  formatter.setTimeZone(timeZone.value_or(TimeZone::current()));
  switch (datePickerMode) {
    case Mode::date: formatter.setDateFormat("MMM d, yyyy"); break;
    case Mode::time: formatter.setDateFormat("h:mm a"); break;
    default: formatter.setDateFormat("MMM d, yyyy, h:mm a"); break;
  }
  return formatter.string(date_);
}

}  // namespace platform
