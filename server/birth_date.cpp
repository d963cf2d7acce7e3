/*
 * Parses a typed date of birth strictly and derives an age from it. The age goes through the same
 * parser, so text refused as a date has no age either. The two use different days: the upper limit
 * for a date comes from latestToday(), while the age counts to the UTC day of StudyState::now().
 */
#include "server/birth_date.h"

#include <algorithm>
#include <string>

#include "server/sent_values.h"
#include "server/study_state.h"

namespace study_server {
namespace {

std::chrono::year_month_day today() {
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(
      std::chrono::system_clock::time_point{std::chrono::seconds{StudyState::now()}})};
}

}  // namespace

std::optional<std::chrono::year_month_day> birthDate(std::string_view text) {
  const auto digits = [text](std::size_t from, std::size_t count) {
    const std::string_view part = text.substr(from, count);
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // The length test must come first, as it keeps the indexing and substr calls within the text.
  // Digits alone mean std::stoi below cannot throw.
  if (text.size() != 10 || text[2] != '/' || text[5] != '/' || !digits(0, 2) || !digits(3, 2) || !digits(6, 4)) {
    return std::nullopt;
  }
  const auto number = [text](std::size_t from, std::size_t count) { return std::stoi(std::string(text.substr(from, count))); };
  const std::chrono::year_month_day date{std::chrono::year{number(6, 4)},
                                         std::chrono::month{static_cast<unsigned>(number(0, 2))},
                                         std::chrono::day{static_cast<unsigned>(number(3, 2))}};
  // A day picked as today on the phone is today somewhere, as far east as UTC+14.
  const std::chrono::year_month_day latest{std::chrono::sys_days{std::chrono::days{latestToday()}}};
  // Building the date checks nothing, so ok() is what refuses 02/30/2001.
  if (!date.ok() || date.year() < std::chrono::year{1900} || date > latest) return std::nullopt;
  return date;
}

std::optional<int> ageToday(std::string_view dateOfBirth) {
  const auto born = birthDate(dateOfBirth);
  if (!born) return std::nullopt;
  const auto now = today();
  // Born 06/15/2000, on 06/14/2024: 24 - 1 = 23.
  const bool birthdayToCome = std::chrono::month_day{now.month(), now.day()} < std::chrono::month_day{born->month(), born->day()};
  return static_cast<int>((now.year() - born->year()).count()) - (birthdayToCome ? 1 : 0);
}

}  // namespace study_server
