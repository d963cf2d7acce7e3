#pragma once

#include <optional>
#include <string>

#include "src/account/profile_edit_upload.h"
#include "src/base/account_names.h"
#include "src/components/password_check.h"
#include "src/components/read_back.h"
#include "src/network/records/settings_data_model.h"

namespace app {

// What a profile edit sent that the reads after it can show, beside what the account held as it
// left.
struct SentProfileEdit {
  AccountNames names;
  bool photo = false;
  AccountNames namesBefore;
  // The name of the photograph the account held, empty for none.
  std::string photoBefore;
  // A new password went with it.
  bool password = false;
};

// The account as the reads show it: its names and photograph, and whether the new password sent
// signs in.
struct ReadProfile {
  AccountNames names;
  std::string photo;
  bool passwordSignsIn = false;
};

// Whether `read` shows `sent` stored: the names sent, a photograph sent as another than the one
// held before, and a new password that signs in. Without a password at least one of the others
// must be a change, since a read of what the account already held proves nothing.
bool showsEditStored(const SentProfileEdit& sent, const ReadProfile& read);

// What goes once `first` is found stored while the form now gives `edit`: only what corrects it.
// The first's photograph is stored (its very bytes go no more, or the server keeps a second copy)
// and its new password in force (the same one is not asked for again; another is changed from it,
// never from the password it replaced).
ProfileEdit correctionOf(const ProfileEdit& first, ProfileEdit edit);

// The account read, and before it the sign-in with the new password where `edit` carries one:
// no read shows a password, so only a sign-in with it tells whether the change is in force.
using CheckedAccount = Checked<SettingsDataModel>;
CheckedRead<SettingsDataModel> profileEditRead(const ProfileEdit& edit);
ReadProfile readProfileOf(const CheckedAccount& read);

// The profile edit whose outcome no reply has told yet: what it sent (its passwords too, in the
// screen's memory only), from its Save until its reply or a read settles it.
struct ProfileEditInDoubt {
  ProfileEdit edit;
  SentProfileEdit shown;
  std::shared_ptr<SubmissionKey> key;
  // Which Save sent it: a reply to an earlier one tells nothing of it.
  int save = 0;
};

}  // namespace app
