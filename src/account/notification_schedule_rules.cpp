/*
 * Holds the notification window while it is edited and turns it into the texts a Save sends. fill
 * seeds the state from the stored schedule, the choose and pick methods change it, prepareSave
 * checks and tidies it, and body then reads it out. Times come in as "HH:mm" and go out as full
 * date texts; holdsSchedule bridges the two forms when a later read is compared with what was
 * sent. Nothing here sets load, so the owner has to keep it current.
 */
#include "src/account/notification_schedule_rules.h"

#include "platform/foundation/calendar.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/locale.h"

namespace app {

namespace {

// The pattern carries no zone offset; body sends the time zone as a text of its own.
constexpr const char* windowPattern = "yyyy-MM-dd'T'HH:mm:ss";

// The fixed locale keeps the user's region and 12-hour setting from changing how these patterns
// read and write.
platform::DateFormatter deviceFormatter(const char* pattern) {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setDateFormat(pattern);
  return formatter;
}

// The time of day of `time` on the day of `day`, in the device's calendar.
platform::Date sameTimeOn(platform::Date time, platform::Date day) {
  // Carries over the seconds since midnight: 14:30 is 52200 seconds, added to the start of the
  // other day.
  const auto calendar = platform::Calendar::current();
  return calendar.startOfDay(day).addingTimeInterval(time.timeIntervalSince(calendar.startOfDay(time)));
}

}  // namespace

std::string NotificationScheduleRules::windowText(const std::string& timeText, platform::Date now) {
  // On today's date, as a picked time is: a bare time would read as a day in 2000, and a window
  // with one picked end and one loaded end would close decades before it opens.
  const auto parsed = deviceFormatter("HH:mm").date(timeText);
  return deviceFormatter(windowPattern).string(parsed ? sameTimeOn(*parsed, now) : now);
}

std::string NotificationScheduleRules::buttonText(platform::Date date) { return deviceFormatter("HH:mm").string(date); }

// A start that does not read leaves fromTime as it was, while fromTimeSelected falls back to now.
void NotificationScheduleRules::fill(const NotificationTimeModel& model, platform::Date now) {
  timeZone = model.timezone.value_or("");
  type = model.type.value_or("ALL_DAY");
  notificationId = model.id.value_or(0);
  startText = model.startTime.value_or("00:00");
  endText = model.endTime.value_or("00:00");
  fromTimeSelected = windowText(startText, now);
  toTimeSelected = windowText(endText, now);
  if (const auto start = deviceFormatter("HH:mm").date(startText)) fromTime = sameTimeOn(*start, now);
  // Any type but "ALL_DAY" counts as custom, and prepareSave then rewrites it as "CUSTOM".
  isCustomTime = type != "ALL_DAY";
}

// The times stay, so going back to a custom window before a Save finds them again.
void NotificationScheduleRules::chooseAllDay() {
  isCustomTime = false;
  type = "ALL_DAY";
}

void NotificationScheduleRules::chooseCustomWindow() {
  isCustomTime = true;
  type = "CUSTOM";
}

void NotificationScheduleRules::pickStart(platform::Date date) {
  fromTime = date;
  fromTimeSelected = deviceFormatter(windowPattern).string(date);
}

void NotificationScheduleRules::pickEnd(platform::Date date) {
  toTimeSelected = deviceFormatter(windowPattern).string(date);
}

std::optional<std::string> NotificationScheduleRules::prepareSave() {
  // The load checks come first: before fill, the id is 0 and the rest are defaults, which must not
  // be sent over the stored schedule.
  if (load == ScheduleLoad::running) return scheduleStillLoadingText;
  if (load == ScheduleLoad::failedInTransport) return scheduleNotLoadedText;
  if (timeZone.empty()) return "Please select timezone first.";
  if (isCustomTime) {
    type = "CUSTOM";
    if (fromTimeSelected.empty()) return "Please select start time for notifications.";
    if (toTimeSelected.empty()) return "Please select end time for notifications.";
  } else {
    type = "ALL_DAY";
    fromTimeSelected.clear();
    toTimeSelected.clear();
  }
  return std::nullopt;
}

// Reads the state as it stands, so prepareSave has to pass first; an all-day window then goes out
// with both dates empty.
std::map<std::string, std::string> NotificationScheduleRules::body() const {
  return {{"id", std::to_string(notificationId)},
          {"timezone", timeZone},
          {"startDate", fromTimeSelected},
          {"endDate", toTimeSelected},
          {"type", type}};
}

bool holdsSchedule(const NotificationTimeModel& held, const std::map<std::string, std::string>& sent) {
  const auto member = [&sent](const char* key) {
    const auto found = sent.find(key);
    return found == sent.end() ? std::string() : found->second;
  };
  // An absent held value equals no text, not even an empty one.
  if (held.type != member("type") || held.timezone != member("timezone")) return false;
  if (member("type") != "CUSTOM") return true;
  // "yyyy-MM-dd'T'HH:mm:ss": the hour and minute stand at 11.
  const auto shownAs = [](const std::string& sentTime) { return sentTime.size() >= 16 ? sentTime.substr(11, 5) : ""; };
  // Seconds are dropped, so a sent time ending in "T08:15:42" matches a held "08:15"; a text too
  // short to hold a time becomes empty.
  return held.startTime == shownAs(member("startDate")) && held.endTime == shownAs(member("endDate"));
}

}  // namespace app
