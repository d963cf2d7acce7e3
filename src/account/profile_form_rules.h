#pragma once

#include <optional>
#include <string>

namespace app {

// The two name fields of the profile, split from the stored "userName".
struct ProfileNames {
  std::string firstName;
  std::string lastName;
};

// The first word, and everything after the first blank (empty when there is none), so that
// saving an unedited profile sends the stored name back whole.
ProfileNames namesFromUserName(const std::string& userName);

// At least 8 letters, digits or the symbols $ @ ! % * ? & #, with a lowercase and an uppercase
// letter, a digit and one of the symbols.
bool isValidPassword(const std::string& password);

// What the profile's Save sends for its fields.
struct ProfileFields {
  std::string firstName;
  std::string lastName;
  std::string oldPassword;
  std::string newPassword;
  std::string repeatedPassword;
};

// The message that refuses the save, in the order the fields are checked; none when it may go.
// A blank counts as a character, and the old password itself is not checked.
std::optional<std::string> profileSaveProblem(const ProfileFields& fields);

inline constexpr const char* passwordRuleText =
    "Password must be a minimum of 8 characters and should contain at least 1 special character, 1 lowercase "
    "letter and uppercase letter, and 1 number.";

}  // namespace app
