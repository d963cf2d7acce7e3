#include "src/account/profile_form_rules.h"

#include "src/components/password_pattern.h"

namespace app {

ProfileNames namesFromUserName(const std::string& userName) {
  const auto blank = userName.find(' ');
  if (blank == std::string::npos) return {userName, ""};
  return {userName.substr(0, blank), userName.substr(blank + 1)};
}

bool isValidPassword(const std::string& password) { return matchesPasswordPattern(password); }

std::optional<std::string> profileSaveProblem(const ProfileFields& fields) {
  if (fields.firstName.empty()) return "First name is empty";
  if (fields.lastName.empty()) return "Last name is empty";
  if (fields.oldPassword.empty()) {
    if (fields.newPassword.empty() && fields.repeatedPassword.empty()) return std::nullopt;
    return "Old password can not be empty";
  }
  if (fields.newPassword.empty() || fields.repeatedPassword.empty()) {
    return "New Password and Re-enter Password can not be empty";
  }
  if (fields.newPassword != fields.repeatedPassword) return "New Password and Re-enter Password do not match";
  if (!isValidPassword(fields.newPassword)) return "Password is not valid";
  return std::nullopt;
}

}  // namespace app
