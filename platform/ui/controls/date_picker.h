#pragma once

#include <optional>

#include "platform/foundation/date.h"
#include "platform/foundation/locale.h"
#include "platform/foundation/time_zone.h"
#include "platform/ui/controls/control.h"

namespace platform {

// Wheels for a date, a time, both, or a countdown duration. The date always lies between the
// minimum and maximum dates when they are set; moving a bound moves the date with it. Setting the
// date in code sends nothing; a user's pick sends value-changed once.
class UIDatePicker : public UIControl {
 public:
  enum class Mode { time, date, dateAndTime, countDownTimer };
  enum class Style { automatic, wheels, compact, inline_ };

  UIDatePicker() : UIDatePicker(CGRect::zero()) {}
  explicit UIDatePicker(CGRect frame);

  Mode datePickerMode = Mode::dateAndTime;
  Style preferredDatePickerStyle = Style::automatic;
  // None follows the device's locale and time zone.
  std::optional<Locale> locale;
  std::optional<TimeZone> timeZone;
  int minuteInterval = 1;

  Date date() const { return date_; }
  void setDate(Date date, bool animated = false);
  const std::optional<Date>& minimumDate() const { return minimumDate_; }
  void setMinimumDate(std::optional<Date> date);
  const std::optional<Date>& maximumDate() const { return maximumDate_; }
  void setMaximumDate(std::optional<Date> date);
  // Seconds in countdown mode: whole minutes of `minuteInterval`, under a day.
  TimeInterval countDownDuration() const { return countDownDuration_; }
  void setCountDownDuration(TimeInterval duration);

  // A user turns the wheels to `date` (clamped to the bounds).
  void simulatePick(Date date);
  // A user turns the countdown wheels to `duration`.
  void simulatePickDuration(TimeInterval duration);

  // The picked value as the wheels show it, in the picker's locale and time zone.
  std::optional<std::string> displayedText() const override;
  CGSize intrinsicContentSize() const override { return {320, 216}; }

 private:
  Date clamped(Date date) const;

  Date date_;
  std::optional<Date> minimumDate_;
  std::optional<Date> maximumDate_;
  TimeInterval countDownDuration_ = 0;
};

}  // namespace platform
