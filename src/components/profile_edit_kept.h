#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "src/base/account_names.h"
#include "src/network/idempotency_key.h"

namespace app {

// The call a profile edit goes by: the kind its thing is kept as while in doubt.
inline constexpr std::string_view profileEditForm = "users/editPatient";

// What the reads after a profile edit can tell it by: the names it sent and those the account held
// as it left, whether it sent a photograph and the name of the one the account held, and, for a
// password change, the new password and the one it was changed from.
struct ProfileEditMarks {
  AccountNames names;
  AccountNames namesBefore;
  bool photo = false;
  std::string photoBefore;
  std::optional<std::string> newPassword;
  std::optional<std::string> oldPassword;
};

// The marks as the kept keys hold them with the edit in doubt: each by a keyed digest, so nothing in
// the file confirms a guess at a name or a password. Within `FormThingKeys::longestStamp`.
std::string profileEditStamp(const ProfileEditMarks& marks);

// What a read of the account shows of the edit kept as `stamp`: its names and photograph, and the
// password it was signed in with where the read is a sign-in. A password change only a sign-in
// tells: in force (the new password signs in), the edit is held; the password it was changed from
// signing in, it is not. An edit without one is held where the account holds every name sent and,
// where it sent a photograph, another than the one before; not, where the account holds what it
// held before. Anything else tells nothing: another phone may have changed the account since.
enum class KeptEditShown { held, missing, cannotTell };
KeptEditShown keptEditShown(std::string_view stamp, const AccountNames& names, const std::string& photo,
                            const std::optional<std::string>& signedInWith);

// The read of the signed-in participant's account (My Account's, or the sign-in with `signedInWith`)
// held against their newest profile edit kept in doubt (from a form closed since, or before a
// restart): shown held or missing, it is settled and theirs until told, and the words they are owed
// about it come back; none where nothing was settled.
std::optional<OwedWords> settleKeptProfileEdit(const AccountNames& names, const std::string& photo,
                                               const std::optional<std::string>& signedInWith);

}  // namespace app
