#include "src/account/profile_read_back.h"

#include <utility>

namespace app {

bool showsEditStored(const SentProfileEdit& sent, const ReadProfile& read) {
  const bool photoShown = !read.photo.empty() && read.photo != sent.photoBefore;
  if (sent.photo && !photoShown) return false;
  return read.names == sent.names && (sent.photo || sent.names != sent.namesBefore);
}

void ProfileEditReadBack::leaving(SentProfileEdit sent) {
  sent_ = sent;
  lost_.leaving(std::move(sent));
  toldStored_ = false;
}

bool ProfileEditReadBack::answered() {
  lost_.answered();
  return !std::exchange(toldStored_, false);
}

void ProfileEditReadBack::toldLost(std::string title, std::string message, std::string button) {
  lost_.told(sent_, std::move(title), std::move(message), std::move(button));
}

bool ProfileEditReadBack::settledBy(const ReadProfile& read) {
  const auto shows = [&read](const SentProfileEdit& sent) { return showsEditStored(sent, read); };
  const bool stored = lost_.provesStored(shows);
  lost_.settledBy(shows);
  if (stored && lost_.isOpen()) {
    // Told by this read: the edit's own reply, when it comes, tells nothing more.
    toldStored_ = true;
    lost_.answered();
  }
  return stored;
}

}  // namespace app
