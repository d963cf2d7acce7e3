#include "src/diaries/diary_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date_formatter.h"
#include "src/base/date_helpers.h"
#include "src/base/reply_dates.h"

namespace app {

std::string clockText(double seconds) {
  const auto whole = std::isfinite(seconds) && seconds > 0 ? static_cast<std::int64_t>(std::floor(seconds)) : 0;
  char text[48];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                  static_cast<long long>(whole / 60 % 60), static_cast<long long>(whole % 60));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(whole / 60),
                  static_cast<long long>(whole % 60));
  }
  return text;
}

std::string durationText(double seconds) { return clockText(seconds) + " minutes"; }

double playbackFraction(double current, double duration) {
  if (!std::isfinite(current) || !std::isfinite(duration) || duration <= 0) return 0;
  return std::clamp(current / duration, 0.0, 1.0);
}

std::optional<platform::Date> readEntryDate(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  // The formatter's calendar is the Gregorian one whatever the device uses.
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setDateFormat(entryDatePattern);
  return formatter.date(*text);
}

EntryDay splitEntryDate(const std::optional<std::string>& text) {
  return entryDay(readEntryDate(text).value_or(platform::Date::now()));
}

EntryDay entryDay(platform::Date date) {
  const int day = platform::Calendar::current().component(platform::Calendar::Component::day, date);
  return {dayWithOrdinal(day), dateToString(date, "MMM")};
}

std::optional<std::string> recordingsKeptNotice(std::size_t notSent, std::size_t inDoubt) {
  const auto recordings = [](std::size_t count) {
    return std::to_string(count) + (count == 1 ? " voice recording" : " voice recordings");
  };
  const bool one = notSent + inDoubt == 1;
  const std::string kept = std::string(one ? "It stays" : "They stay") +
                           " here, out of reach of anyone else who signs in, and " + (one ? "comes" : "come") +
                           " back to My Diary";
  if (inDoubt == 0) {
    if (notSent == 0) return std::nullopt;
    return recordings(notSent) + " on this phone " + (one ? "is" : "are") + " not sent yet. " + kept +
           ", to send from there, when you sign in again.";
  }
  // Given with no answer: the study may have it, so it is never called unsent; sent again it goes
  // under its key, which a study that has it answers without storing it twice.
  const std::string mayHave = std::string("may have been saved by the study: ") +
                              (inDoubt == 1 ? "it was" : "they were") + " sent, and no answer came";
  const std::string settled = "My Diary checks what the study holds, and sending again never stores a recording twice.";
  if (notSent == 0) {
    return recordings(inDoubt) + " on this phone " + mayHave + ". " + kept + " when you sign in again: " + settled;
  }
  return recordings(notSent) + " on this phone " + (notSent == 1 ? "is" : "are") + " not sent yet, and " +
         std::to_string(inDoubt) + " " + mayHave + ". " + kept + " when you sign in again, to send from there: " +
         settled;
}

std::string trimmedWhitespace(const std::string& text) {
  constexpr const char* blanks = " \t\n\r\v\f";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string backEndDay(platform::Date date) { return writeReplyDate(date, "yyyy-MM-dd"); }

std::vector<std::string> backEndDaysAround(platform::Date moment) {
  // A back end's clock may run ahead of the phone's or behind it: a day's slack either side of the
  // zones' reach (UTC-12 to UTC+14).
  constexpr int slack = 24;
  constexpr int westmost = -12 - slack;
  constexpr int eastmost = 14 + slack;
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setTimeZone(platform::TimeZone::gmt());
  formatter.setDateFormat("yyyy-MM-dd");
  // Hour by hour across the zones: no day, which lasts 24 hours, is stepped over.
  std::vector<std::string> days;
  for (int hours = westmost; hours <= eastmost; ++hours) {
    std::string day = formatter.string(moment.addingTimeInterval(hours * 3600.0));
    if (days.empty() || days.back() != day) days.push_back(std::move(day));
  }
  return days;
}

}  // namespace app
