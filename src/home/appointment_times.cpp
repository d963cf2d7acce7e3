/*
 * Keeps the moments of a reopened appointment and decides, when it is sent back, whether they or
 * the form's texts are used. Texts carry only day and minute, so a kept moment is written from
 * itself as long as the form still shows it. The same reading of moments serves to compare a sent
 * draft with a calendar entry.
 */
#include "src/home/appointment_times.h"

#include "src/base/reply_dates.h"

namespace app {

namespace {

// Compares what the form would show, so seconds do not count: a kept 08:00:30 matches "08:00 AM".
bool showsAsKept(const std::optional<platform::Date>& kept, const std::string& dayText, const std::string& timeText) {
  return kept && appointmentDayText(*kept) == dayText && appointmentTimeText(*kept) == timeText;
}

}  // namespace

AppointmentTimes::AppointmentTimes(const std::string& startDate, const std::string& endDate,
                                   const std::string& startDateA, const std::string& endDateA)
    : start_(readAppointmentMoment(startDate, startDateA)), end_(readAppointmentMoment(endDate, endDateA)) {}

AppointmentWindow AppointmentTimes::window() const {
  // With either moment absent the window is zero days.
  return start_ && end_ ? AppointmentWindow(*start_, *end_) : AppointmentWindow();
}

std::string AppointmentTimes::startDate(const std::string& dayText, const std::string& timeText) const {
  if (showsAsKept(start_, dayText, timeText)) return writeReplyDate(*start_, replyDatePattern);
  return combineDateAndTime(dayText, timeText);
}

std::string AppointmentTimes::endDate(const std::string& dayText, const std::string& endTimeText,
                                      const AppointmentWindow& window) const {
  // Its own while the day shown is the start's, the time its own and its day as many days on.
  const bool kept = start_ && end_ && appointmentDayText(*start_) == dayText &&
                    appointmentTimeText(*end_) == endTimeText &&
                    window.endDaysAfterStart() == this->window().endDaysAfterStart();
  if (kept) return writeReplyDate(*end_, replyDatePattern);
  // A changed day count alone leads here: 08:00 AM moved from the next day to the start's day is a
  // different moment.
  return window.endDate(dayText, endTimeText);
}

bool listedAsSent(const CalendarModel& entry, const AppointmentDraft& sent) {
  // A draft without an id is matched by its contents alone; an entry without an id cannot match a
  // draft that has one.
  const bool sameRecord = sent.appointmentID.empty() || (entry.id && std::to_string(*entry.id) == sent.appointmentID);
  if (!sameRecord || entry.title != sent.title || entry.datumDescription != sent.description ||
      entry.physician != sent.email || entry.frequency != sent.frequency) {
    return false;
  }
  const AppointmentTimes listed(entry.startDate.value_or(""), entry.endDate.value_or(""),
                                entry.startDateA.value_or(""), entry.endDateA.value_or(""));
  // What went is read as the list's texts are: with its offset, else as the phone's clock.
  const AppointmentTimes went(sent.startDate, sent.endDate, sent.startDate, sent.endDate);
  // The sent moments must exist, since two absent values compare equal and unreadable times would
  // pass as a match.
  return went.start() && went.end() && listed.start() == went.start() && listed.end() == went.end();
}

}  // namespace app
