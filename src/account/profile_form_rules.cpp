/*
 * Fills the name fields once the account has been read and checks the whole form before a save,
 * without touching any state. profileSaveProblem stops at the first failing check, so its order
 * decides which message is shown.
 */
#include "src/account/profile_form_rules.h"

#include "src/components/password_pattern.h"

namespace app {

AccountNames namesAfterReading(const AccountNames& shown, const AccountNames& typed, const AccountNames& account) {
  return {typed.firstName == shown.firstName ? account.firstName : typed.firstName,
          typed.lastName == shown.lastName ? account.lastName : typed.lastName};
}

bool isValidPassword(const std::string& password) { return matchesPasswordPattern(password); }

std::optional<std::string> profileSaveProblem(const ProfileFields& fields) {
  if (fields.firstName.empty()) return "First name is empty";
  if (fields.lastName.empty()) return "Last name is empty";
  // An empty old password means no password change, which passes only when both new fields are
  // empty too; filling just one of the three is refused.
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
