#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace study_server {

// A date of birth as the registration form writes it, "MM/dd/yyyy" (month, day and year as
// typed, joined by "/"): a day of the calendar from 1900 to today. Nothing for any other text,
// so no date is ever guessed.
std::optional<std::chrono::year_month_day> birthDate(std::string_view text);

// Whole years from that date to today; nothing for a text `birthDate` cannot read.
std::optional<int> ageToday(std::string_view dateOfBirth);

// The refusal of a date of birth that cannot be read; the registration screen shows a refusal's
// own words only when they name an invalid dob.
inline constexpr const char* unreadableBirthDate = "Invalid dob: please enter a real date of birth as MM/DD/YYYY.";

}  // namespace study_server
