/*
 * Keeps the state of one process-wide audio session in memory and refuses settings it does not
 * accept. A permission request settles the answer on the calling thread, then hands the completion
 * to a thread kept in answering_. Only one such thread is kept, so a new request, reset and the
 * destructor first wait for the old one.
 */
#include "platform/media/audio_session.h"

namespace platform {

AVAudioSession& AVAudioSession::sharedInstance() {
  static AVAudioSession session;
  return session;
}

AVAudioSession::~AVAudioSession() { joinAnswer(); }

std::optional<MediaError> AVAudioSession::setCategory(const std::string& category, const std::string& mode,
                                                      unsigned options) {
  if (category != AVAudioSessionCategorySoloAmbient && category != AVAudioSessionCategoryPlayback &&
      category != AVAudioSessionCategoryPlayAndRecord) {
    // An unknown category changes nothing: mode and options keep their old values too.
    return MediaError{"The operation couldn’t be completed. (OSStatus error -50.)"};
  }
  category_ = category;
  mode_ = mode;
  options_ = options;
  return std::nullopt;
}

std::optional<MediaError> AVAudioSession::setActive(bool active) {
  if (active && activationFails_) return MediaError{"The operation couldn’t be completed. (OSStatus error 561017449.)"};
  active_ = active;
  return std::nullopt;
}

void AVAudioSession::requestRecordPermission(PermissionCompletion completion) {
  auto expected = AVAudioSessionRecordPermission::undetermined;
  const auto chosen = answer_.load() ? AVAudioSessionRecordPermission::granted : AVAudioSessionRecordPermission::denied;
  // The exchange succeeds only while the permission is undetermined, so a denied permission stays
  // denied even if answer_ is true by now.
  permission_.compare_exchange_strong(expected, chosen);
  const bool granted = permission_.load() == AVAudioSessionRecordPermission::granted;
  // Assigning to a std::thread that is still joinable ends the program, so the last one is joined
  // first.
  joinAnswer();
  std::lock_guard lock(answerMutex_);
  answering_ = std::thread([completion = std::move(completion), granted] {
    if (completion) completion(granted);
  });
}

void AVAudioSession::joinAnswer() {
  std::lock_guard lock(answerMutex_);
  if (answering_.joinable()) answering_.join();
}

void AVAudioSession::reset() {
  joinAnswer();
  category_ = AVAudioSessionCategorySoloAmbient;
  mode_ = AVAudioSessionModeDefault;
  options_ = 0;
  active_ = false;
  activationFails_ = false;
  permission_ = AVAudioSessionRecordPermission::undetermined;
  answer_ = true;
}

}  // namespace platform
