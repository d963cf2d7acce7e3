#pragma once

#include <optional>
#include <string>

#include "platform/foundation/date.h"
#include "src/base/reply_dates.h"
#include "src/network/http_task.h"

namespace app {

// Twelve hours: the end the twelve-hour box fixes after the start.
inline constexpr double twelveHourWindow = 43'200;

// The day text "MMM d,yyyy" and time text "hh:mm a" of a moment, in the device's locale and zone.
std::string appointmentDayText(platform::Date date);
std::string appointmentTimeText(platform::Date date);

// Reads "MMM d,yyyy" joined with "hh:mm a" in the device's zone and writes the moment as
// "yyyy-MM-dd'T'HH:mm:ss.SSSZ"; the empty text when the two do not read.
std::string combineDateAndTime(const std::string& dayText, const std::string& timeText);
// The start plus twelve hours, written as combineDateAndTime writes, on its own date; the empty
// text for a start that does not read.
std::string twelveHoursAfter(const std::string& start);

// The end of an appointment on its own day, which lies some whole days after the start's (one for
// an appointment that ends after midnight). The form shows one day, the start's; joining the end
// time to it alone would put an overnight end before its start.
class AppointmentWindow {
 public:
  // An end on the start's day.
  AppointmentWindow() = default;
  // The days from the start's day to the end's, in the device's zone.
  AppointmentWindow(platform::Date start, platform::Date end);

  int endDaysAfterStart() const { return endDaysAfterStart_; }
  // The end time on its day, written as combineDateAndTime writes; `startDayText` is the
  // start's day, "MMM d,yyyy".
  std::string endDate(const std::string& startDayText, const std::string& endTimeText) const;
  // What the form shows for the end: its time, followed by its own day ("08:00 AM, Mar 11,2026")
  // when that is not the start's.
  std::string endLabel(const std::string& startDayText, const std::string& endTimeText) const;

 private:
  int endDaysAfterStart_ = 0;
};

// The checks before saving, in order; the first failing one's message, or none.
struct AppointmentInput {
  std::string title;
  std::string note;
  std::string member;
  std::string dateData;
  std::string startDate;
  std::string endDate;
};
std::optional<std::string> appointmentInputProblem(const AppointmentInput& input);

// "Data Format mismatch" for a start that does not read, "End time cannot be before or same as
// start time" when the end is not after it, the empty text for an end that does not read (no
// message), none when the times may be saved.
std::optional<std::string> appointmentTimesProblem(const std::string& startDate, const std::string& endDate);

// The SaveAppointment body.
struct AppointmentDraft {
  std::string description;
  std::string email;
  std::string endDate;
  std::string appointmentID;
  std::string frequency;
  std::string startDate;
  std::string title;
};
TextParameters appointmentBody(const AppointmentDraft& draft);

// The member text "first last" and the reference sent as "email": the e-mail followed by the
// name in parentheses.
std::string memberDisplayName(const std::optional<std::string>& firstName, const std::optional<std::string>& lastName);
std::string memberReference(const std::optional<std::string>& email, const std::string& displayName);

// The frequency of segment 0, 1, 2; none for any other index. The segment of a frequency text.
std::optional<std::string> frequencyForSegment(int index);
std::optional<int> segmentForFrequency(const std::string& frequency);

}  // namespace app
