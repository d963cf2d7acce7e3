#include "src/messages/notification_texts.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/foundation/date_formatter.h"
#include "platform/foundation/locale.h"
#include "src/base/date_helpers.h"
#include "src/base/reply_dates.h"
#include "src/components/drug_log_row_text.h"

namespace app {

using platform::Calendar;
using platform::Date;

namespace {

// Whole units of `component` from `from` that still end at or before `to`; `from` moves on by them.
int wholeUnits(const Calendar& calendar, Calendar::Component component, Date& from, Date to) {
  int count = 0;
  while (count < 10000) {
    const auto next = calendar.adding(component, count + 1, from);
    if (!next || next->timeIntervalSince1970() > to.timeIntervalSince1970()) break;
    ++count;
  }
  if (count > 0) from = *calendar.adding(component, count, from);
  return count;
}

}  // namespace

NotificationDateTexts notificationDateTexts(const std::string& date, Date now) {
  platform::DateFormatter reader;
  reader.setLocale(platform::Locale("en_US_POSIX"));
  reader.setDateFormat("yyyy-MM-dd'T'HH:mm:ss.SSSZ");
  NotificationDateTexts texts;
  texts.notificationDate = reader.date(date).value_or(now);
  texts.newDate = dateToString(texts.notificationDate, "MM/dd/yyyy");
  texts.todayDate = dateToString(now, "MM/dd/yyyy");
  texts.month = dateToString(texts.notificationDate, "MMM");
  texts.day = dayWithOrdinal(Calendar::current().component(Calendar::Component::day, texts.notificationDate));
  return texts;
}

std::string timeAgoText(Date date, Date now, const Calendar& calendar) {
  if (date.timeIntervalSince1970() > now.timeIntervalSince1970()) return "just now";
  Date from = date;
  const int years = wholeUnits(calendar, Calendar::Component::year, from, now);
  if (years >= 1) return std::to_string(years) + (years == 1 ? " year ago" : " years ago");
  const int months = wholeUnits(calendar, Calendar::Component::month, from, now);
  if (months >= 1) return std::to_string(months) + (months == 1 ? " month ago" : " months ago");
  const int days = wholeUnits(calendar, Calendar::Component::day, from, now);
  if (days >= 1) return std::to_string(days) + (days == 1 ? " day ago" : " days ago");
  const double seconds = now.timeIntervalSince1970() - from.timeIntervalSince1970();
  const int hours = static_cast<int>(std::floor(seconds / 3600));
  if (hours >= 1) return std::to_string(hours) + (hours == 1 ? " hour ago" : " hours ago");
  const int minutes = static_cast<int>(std::floor(seconds / 60));
  if (minutes >= 1) return std::to_string(minutes) + " mins ago";
  return "just now";
}

}  // namespace app
