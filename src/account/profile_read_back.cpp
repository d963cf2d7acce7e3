/*
 * Tells from a fresh read whether a profile edit was stored, and what is still to be sent after
 * it. profileEditRead builds the read, readProfileOf reduces its result to names, photograph and
 * sign-in, and showsEditStored compares that with what was sent. correctionOf then cuts a later
 * edit down to what differs from the stored one.
 */
#include "src/account/profile_read_back.h"

#include "src/base/session_store.h"
#include "src/network/data_view_model.h"

namespace app {

bool showsEditStored(const SentProfileEdit& sent, const ReadProfile& read) {
  if (sent.password && !read.passwordSignsIn) return false;
  const bool photoShown = !read.photo.empty() && read.photo != sent.photoBefore;
  if (sent.photo && !photoShown) return false;
  return read.names == sent.names && (sent.password || sent.photo || sent.names != sent.namesBefore);
}

ProfileEdit correctionOf(const ProfileEdit& first, ProfileEdit edit) {
  if (edit.photo && edit.photo == first.photo) edit.photo.reset();
  if (first.newPassword.empty() || edit.newPassword.empty()) return edit;
  if (edit.newPassword == first.newPassword) {
    edit.oldPassword.reset();
    edit.newPassword.clear();
  } else {
    // If the first edit changed the password from A to B and the form now asks for C, the
    // correction goes from B to C, whatever old password was typed.
    edit.oldPassword = first.newPassword;
  }
  return edit;
}

CheckedRead<SettingsDataModel> profileEditRead(const ProfileEdit& edit) {
  std::optional<Credentials> check;
  if (!edit.newPassword.empty()) check = Credentials{Stored::emailID.valueOr(""), edit.newPassword};
  return afterPasswordCheck<SettingsDataModel>(std::move(check),
                                               routerStart(WebApiType::GetAccountSettingData({}), RouterSend::json),
                                               &DataViewModel::decodeAccountSettings);
}

ReadProfile readProfileOf(const CheckedAccount& read) {
  const SettingsModel& account = read.read.data;
  return {{account.firstName.value_or(""), account.lastName.value_or("")}, account.imageName.value_or(""),
          read.check.signsIn};
}

}  // namespace app
