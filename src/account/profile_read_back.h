#pragma once

#include <string>

#include "src/base/account_names.h"
#include "src/components/told_lost.h"

namespace app {

// What a profile edit sent that an account read can show, beside what the account held as it
// left.
struct SentProfileEdit {
  AccountNames names;
  bool photo = false;
  AccountNames namesBefore;
  // The name of the photograph the account held, empty for none.
  std::string photoBefore;
};

// The account as a read shows it.
struct ReadProfile {
  AccountNames names;
  std::string photo;
};

// Whether `read` shows `sent` stored: the names sent, and a photograph sent as another than the
// one held before. At least one of them must be a change, since a read of what the account already
// held proves nothing; a password is never read back, but the back end stores it only with the
// rest of its edit.
bool showsEditStored(const SentProfileEdit& sent, const ReadProfile& read);

// The profile edit whose outcome is in doubt, and the word that called it lost, settled by the
// account reads that follow it.
class ProfileEditReadBack {
 public:
  void leaving(SentProfileEdit sent);
  // The edit just answered as lost leaves again, unchanged, to settle it.
  void sentAgain() { leaving(sent_); }
  // The edit's own outcome came: whether the screen tells it. A read that showed it stored while it
  // was out has told it already, and a late failure tells nothing over that.
  bool answered();
  // The edit's outcome was told lost by `showAlert(title, message, button)`.
  void toldLost(std::string title, std::string message, std::string button);
  // An account read: whether it proves stored the edit told lost or still out, whose lost word it
  // then takes back. Each edit is proved once.
  bool settledBy(const ReadProfile& read);
  // Whether an edit waits for a read to settle it.
  bool inDoubt() const { return lost_.inDoubt(); }

 private:
  ToldLost<SentProfileEdit> lost_;
  SentProfileEdit sent_;
  bool toldStored_ = false;
};

}  // namespace app
