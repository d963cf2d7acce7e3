#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/date.h"

namespace app {

// The pattern of the task and calendar replies' dates, "2024-03-05T14:30:00.000+0000".
inline constexpr const char* replyDatePattern = "yyyy-MM-dd'T'HH:mm:ss.SSSZ";

// Reads a reply date with the en_US_POSIX locale; none when it does not match.
std::optional<platform::Date> readReplyDate(std::string_view text);
// A stored appointment date "yyyy-MM-dd HH:mm:ss.S" in the device's zone; none when it does not read.
std::optional<platform::Date> readAppointmentDate(std::string_view text);
// An appointment's moment as the calendar hands it over: the instant with its offset, else the
// wall-clock text in the device's zone.
std::optional<platform::Date> readAppointmentMoment(std::string_view instant, std::string_view wallClock);
// As readReplyDate, a missing or unreadable text counting as the current moment.
platform::Date replyDateOrNow(const std::optional<std::string>& text);
// The moment written in `pattern` with the en_US_POSIX locale, in the device's time zone.
std::string writeReplyDate(platform::Date date, const std::string& pattern);

// "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "22nd", "23rd", "31st".
std::string dayWithOrdinal(int day);

}  // namespace app
