/*
 * Converts between the texts an appointment form shows and the texts its requests carry, and
 * checks them before a save. Day and time texts are joined into one reply-date text, which the
 * later steps read back into a moment; text that does not read becomes the empty text or no value.
 * AppointmentWindow holds only a number of days, so an end can be rebuilt from the start's day and
 * a bare end time.
 */
#include "src/home/appointment_form.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date_formatter.h"
#include "src/base/date_helpers.h"
#include "src/base/reply_dates.h"

namespace app {

namespace {

// The position is the segment index in both lookups below, so reordering changes which text a
// segment sends.
constexpr std::array<const char*, 3> frequencies{"One Time", "Daily", "Weekly"};

std::optional<platform::Date> readDeviceDate(const std::string& text, const std::string& pattern) {
  platform::DateFormatter formatter;
  formatter.setDateFormat(pattern);
  return formatter.date(text);
}

}  // namespace

std::string appointmentDayText(platform::Date date) { return dateToString(date, "MMM d,yyyy"); }
std::string appointmentTimeText(platform::Date date) { return dateToString(date, "hh:mm a"); }

std::string combineDateAndTime(const std::string& dayText, const std::string& timeText) {
  // The quoted 'T' in the pattern matches the joining letter: "Mar 10,2026" and "08:00 PM" are
  // read as "Mar 10,2026T08:00 PM".
  const auto moment = readDeviceDate(dayText + "T" + timeText, "MMM d,yyyy'T'hh:mm a");
  return moment ? writeReplyDate(*moment, replyDatePattern) : "";
}

std::string twelveHoursAfter(const std::string& start) {
  const auto moment = readReplyDate(start);
  // Adds elapsed time, not wall-clock time: 08:00 PM on a night the clocks go forward gives 09:00
  // AM.
  return moment ? writeReplyDate(moment->addingTimeInterval(twelveHourWindow), replyDatePattern) : "";
}

AppointmentWindow::AppointmentWindow(platform::Date start, platform::Date end) {
  const auto calendar = platform::Calendar::current();
  // Both moments are cut to the start of their day, so 11:00 PM to 01:00 AM counts as one day
  // though only two hours pass. An end on an earlier day counts as 0.
  const double seconds = calendar.startOfDay(end).timeIntervalSince(calendar.startOfDay(start));
  // Rounded: a day that changes to or from summer time is an hour short or long.
  endDaysAfterStart_ = std::max(0, static_cast<int>(std::lround(seconds / 86'400)));
}

std::string AppointmentWindow::endDate(const std::string& startDayText, const std::string& endTimeText) const {
  // The end time is first put on the start's day, then moved: 08:00 AM with Mar 10 and one day
  // becomes Mar 11, 08:00 AM.
  const std::string end = combineDateAndTime(startDayText, endTimeText);
  if (end.empty() || endDaysAfterStart_ == 0) return end;
  // Moved by calendar days, not by 24 hours, so the end keeps its wall-clock time.
  const auto calendar = platform::Calendar::current();
  const auto moment = readReplyDate(end);
  const auto moved = moment ? calendar.adding(platform::Calendar::Component::day, endDaysAfterStart_, *moment) : std::nullopt;
  return moved ? writeReplyDate(*moved, replyDatePattern) : "";
}

std::string AppointmentWindow::endLabel(const std::string& startDayText, const std::string& endTimeText) const {
  if (endDaysAfterStart_ == 0) return endTimeText;
  const auto end = readReplyDate(endDate(startDayText, endTimeText));
  // An end that does not read falls back to the time alone.
  return end ? endTimeText + ", " + appointmentDayText(*end) : endTimeText;
}

std::optional<std::string> appointmentInputProblem(const AppointmentInput& input) {
  if (input.title.empty()) return "Please enter event name";
  if (input.note.empty()) return "Please enter description";
  if (input.member.empty()) return "Please select a member from dropdown list";
  if (input.dateData.empty()) return "Please select date";
  if (input.startDate.empty()) return "Please select start time";
  if (input.endDate.empty()) return "Please select end time";
  return std::nullopt;
}

std::optional<std::string> appointmentTimesProblem(const std::string& startDate, const std::string& endDate) {
  const auto start = readReplyDate(startDate);
  if (!start) return "Data Format mismatch";
  const auto end = readReplyDate(endDate);
  // The empty text still counts as a problem, so callers must test for a value before testing for
  // a message.
  if (!end) return "";
  if (*start >= *end) return "End time cannot be before or same as start time";
  return std::nullopt;
}

TextParameters appointmentBody(const AppointmentDraft& draft) {
  return {{"description", draft.description}, {"email", draft.email},         {"endDate", draft.endDate},
          {"guid", draft.appointmentID},      {"id", draft.appointmentID},    {"frequency", draft.frequency},
          {"startDate", draft.startDate},     {"title", draft.title}};
}

std::string memberDisplayName(const std::optional<std::string>& firstName, const std::optional<std::string>& lastName) {
  return firstName.value_or("") + " " + lastName.value_or("");
}

std::string memberReference(const std::optional<std::string>& email, const std::string& displayName) {
  return email.value_or("") + "(" + displayName + ")";
}

std::optional<std::string> frequencyForSegment(int index) {
  // The negative test comes before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(frequencies.size())) return std::nullopt;
  return frequencies[static_cast<std::size_t>(index)];
}

std::optional<int> segmentForFrequency(const std::string& frequency) {
  for (std::size_t i = 0; i < frequencies.size(); ++i) {
    if (frequency == frequencies[i]) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace app
