#pragma once

#include <optional>
#include <string>

#include "src/base/account_names.h"

namespace app {

// The name fields once the account's own names have been read: a field still showing what the
// screen put there takes the account's name, one the participant has changed keeps their words.
// So a save sends back every name the participant did not edit exactly as the account keeps it.
AccountNames namesAfterReading(const AccountNames& shown, const AccountNames& typed, const AccountNames& account);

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
