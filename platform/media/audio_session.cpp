#include "platform/media/audio_session.h"

namespace platform {

AVAudioSession& AVAudioSession::sharedInstance() {
  static AVAudioSession session;
  return session;
}

std::optional<MediaError> AVAudioSession::setCategory(const std::string& category, const std::string& mode,
                                                      unsigned /*options*/) {
  if (category != AVAudioSessionCategorySoloAmbient && category != AVAudioSessionCategoryPlayback) {
    return MediaError{"The operation couldn’t be completed. (OSStatus error -50.)"};
  }
  category_ = category;
  mode_ = mode;
  return std::nullopt;
}

std::optional<MediaError> AVAudioSession::setActive(bool active) {
  if (active && activationFails_) return MediaError{"The operation couldn’t be completed. (OSStatus error 561017449.)"};
  active_ = active;
  return std::nullopt;
}

void AVAudioSession::reset() {
  category_ = AVAudioSessionCategorySoloAmbient;
  mode_ = AVAudioSessionModeDefault;
  active_ = false;
  activationFails_ = false;
}

}  // namespace platform
