#pragma once

#include <string>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date.h"

namespace app {

// The texts of one notification row.
struct NotificationDateTexts {
  // "MM/dd/yyyy" of the notification and of today, in the device's settings.
  std::string newDate;
  std::string todayDate;
  // "MMM", and the day of the month with its ordinal ("1st", "22nd", "13th").
  std::string month;
  std::string day;
  platform::Date notificationDate;
};

// The notification's time stamp ("yyyy-MM-dd'T'HH:mm:ss.SSSZ"); one that does not read counts as
// `now`.
NotificationDateTexts notificationDateTexts(const std::string& date, platform::Date now);

// "3 hours ago", "1 mins ago", "just now": the largest whole unit from the date to now.
std::string timeAgoText(platform::Date date, platform::Date now,
                        const platform::Calendar& calendar = platform::Calendar::current());

}  // namespace app
