#pragma once

#include <optional>
#include <string>

#include "platform/media/media_error.h"

namespace platform {

inline constexpr const char* AVAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
inline constexpr const char* AVAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
inline constexpr const char* AVAudioSessionModeDefault = "AVAudioSessionModeDefault";

// The app's audio session: its category and mode and whether it is active. Tests can make
// activation fail, as it does on the phone while a call holds the audio.
class AVAudioSession {
 public:
  static AVAudioSession& sharedInstance();

  std::optional<MediaError> setCategory(const std::string& category, const std::string& mode, unsigned options = 0);
  std::optional<MediaError> setActive(bool active);
  const std::string& category() const { return category_; }
  const std::string& mode() const { return mode_; }
  bool isActive() const { return active_; }

  void setActivationFails(bool fails) { activationFails_ = fails; }
  void reset();

 private:
  AVAudioSession() = default;
  std::string category_ = AVAudioSessionCategorySoloAmbient;
  std::string mode_ = AVAudioSessionModeDefault;
  bool active_ = false;
  bool activationFails_ = false;
};

}  // namespace platform
