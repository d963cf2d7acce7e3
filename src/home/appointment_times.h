#pragma once

#include <optional>
#include <string>

#include "platform/foundation/date.h"
#include "src/home/appointment_form.h"
#include "src/network/records/calendar_data_model.h"

namespace app {

// The start and end of an appointment reopened from the calendar, as the moments they are,
// wherever the phone was when it was made: the form shows them in the phone's current zone, as
// the day list does, and sends each back as the same moment while it still shows that moment's
// day and time (with its seconds, and on the night the clocks go back, the right one of the two
// 01:30s).
class AppointmentTimes {
 public:
  // A new appointment: nothing kept.
  AppointmentTimes() = default;
  // `startDate` and `endDate` are the day list's texts, with their offset; a reply without them
  // leaves the zone-less `startDateA` and `endDateA`, read in the phone's zone.
  AppointmentTimes(const std::string& startDate, const std::string& endDate, const std::string& startDateA,
                   const std::string& endDateA);

  const std::optional<platform::Date>& start() const { return start_; }
  const std::optional<platform::Date>& end() const { return end_; }
  // How many days after the start's the end lies; none for a time that does not read.
  AppointmentWindow window() const;

  // What to send as the start for the day and time the form shows ("MMM d,yyyy", "hh:mm a"): the
  // kept start while they are its own, else the two read in the phone's zone.
  std::string startDate(const std::string& dayText, const std::string& timeText) const;
  // The same for the end, which lies `window`'s days after the day shown.
  std::string endDate(const std::string& dayText, const std::string& endTimeText,
                      const AppointmentWindow& window) const;

 private:
  std::optional<platform::Date> start_;
  std::optional<platform::Date> end_;
};

// Whether the calendar lists `entry` as the save `sent` would have left it: the same appointment
// for an update, the same words, member and frequency, starting and ending at the same moments,
// whatever offset each side is written in.
bool listedAsSent(const CalendarModel& entry, const AppointmentDraft& sent);

}  // namespace app
