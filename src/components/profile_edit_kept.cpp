/*
 * Boils a profile edit down to a stamp of short keyed digests, and later judges from a read of the
 * account whether that edit took hold. Both sides digest through the same helpers, so marks are
 * compared and the names and passwords themselves are not needed. Settling takes the newest edit
 * in doubt, judges it, settles its key, and only then looks for the words owed under that key.
 */
#include "src/components/profile_edit_kept.h"

#include <algorithm>
#include <sstream>

namespace app {

namespace {

// Ten hex digits of a keyed digest: five marks and two flags fit the stamp's bound.
constexpr std::size_t markLength = 10;
// Not empty, because the stamp is read back by splitting at spaces: a missing password must still
// fill its place.
constexpr std::string_view noMark = "-";

// The label is digested with the text, so one text used as a photo name and as a password gives
// different marks.
std::string markOf(std::string_view what, std::string_view text) {
  return QuestionnaireStepKeys::digestOf(std::string(what) + '\n' + std::string(text)).substr(0, markLength);
}

std::string namesMark(const AccountNames& names) { return markOf("names", names.firstName + '\n' + names.lastName); }

std::string passwordMark(const std::optional<std::string>& password) {
  return password ? markOf("password", *password) : std::string(noMark);
}

}  // namespace

// "<P|-><W|-> <names> <names before> <photo before> <new password> <old password>".
std::string profileEditStamp(const ProfileEditMarks& marks) {
  return std::string(marks.photo ? "P" : "-") + (marks.newPassword ? "W" : "-") + ' ' + namesMark(marks.names) + ' ' +
         namesMark(marks.namesBefore) + ' ' + markOf("photo", marks.photoBefore) + ' ' +
         passwordMark(marks.newPassword) + ' ' + passwordMark(marks.oldPassword);
}

KeptEditShown keptEditShown(std::string_view stamp, const AccountNames& names, const std::string& photo,
                            const std::optional<std::string>& signedInWith) {
  std::istringstream parts{std::string(stamp)};
  std::string flags, sent, before, photoBefore, newPassword, oldPassword;
  // The length check also keeps the two flag lookups below in range.
  if (!(parts >> flags >> sent >> before >> photoBefore >> newPassword >> oldPassword) || flags.size() != 2) {
    return KeptEditShown::cannotTell;
  }
  // A password change is judged by the sign-in password alone; names and photograph are not looked
  // at.
  if (flags[1] == 'W') {
    if (!signedInWith) return KeptEditShown::cannotTell;
    const std::string used = passwordMark(signedInWith);
    if (used == newPassword) return KeptEditShown::held;
    return used == oldPassword ? KeptEditShown::missing : KeptEditShown::cannotTell;
  }
  const bool photoSent = flags[0] == 'P';
  const bool samePhoto = markOf("photo", photo) == photoBefore;
  const std::string shown = namesMark(names);
  // Names alone do not prove an edit that sent a photograph: with the new name shown but the old
  // photograph still there, neither this test nor the next holds, and the answer is cannotTell.
  if (shown == sent && (!photoSent || (!photo.empty() && !samePhoto))) return KeptEditShown::held;
  // What the account held before, where the edit would have changed it.
  if (shown == before && samePhoto && (sent != before || photoSent)) return KeptEditShown::missing;
  return KeptEditShown::cannotTell;
}

std::optional<OwedWords> settleKeptProfileEdit(const AccountNames& names, const std::string& photo,
                                               const std::optional<std::string>& signedInWith) {
  const auto kept = FormThingKeys::newestInDoubtOf(profileEditForm);
  if (!kept) return std::nullopt;
  const KeptEditShown shown = keptEditShown(kept->stamp, names, photo, signedInWith);
  // An edit nothing can be told of stops here before its key is touched, so it stays in doubt for
  // a later read.
  if (shown == KeptEditShown::cannotTell || !FormThingKeys::settledUnder(kept->key, shown == KeptEditShown::held)) {
    return std::nullopt;
  }
  const auto owed = FormThingKeys::owed();
  const auto found = std::find_if(owed.begin(), owed.end(), [&kept](const OwedWords& one) { return one.key == kept->key; });
  if (found == owed.end()) return std::nullopt;
  return *found;
}

}  // namespace app
