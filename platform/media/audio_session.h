#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/media/media_error.h"

namespace platform {

inline constexpr const char* AVAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
inline constexpr const char* AVAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
inline constexpr const char* AVAudioSessionCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";
inline constexpr const char* AVAudioSessionModeDefault = "AVAudioSessionModeDefault";
inline constexpr unsigned AVAudioSessionCategoryOptionDefaultToSpeaker = 0x8;

enum class AVAudioSessionRecordPermission { undetermined, denied, granted };

// The app's audio session: its category and mode, whether it is active, and the microphone
// permission. Tests can make activation fail, as it does on the phone while a call holds the
// audio, and choose what the user answers when the app asks for the microphone.
class AVAudioSession {
 public:
  using PermissionCompletion = std::function<void(bool granted)>;

  static AVAudioSession& sharedInstance();
  ~AVAudioSession();

  std::optional<MediaError> setCategory(const std::string& category, const std::string& mode, unsigned options = 0);
  std::optional<MediaError> setActive(bool active);
  const std::string& category() const { return category_; }
  const std::string& mode() const { return mode_; }
  unsigned categoryOptions() const { return options_; }
  bool isActive() const { return active_; }

  AVAudioSessionRecordPermission recordPermission() const { return permission_.load(); }
  // Asks the user once; later requests answer what was chosen. As on the phone, the
  // completion runs on a queue of the platform's, never on the main thread.
  void requestRecordPermission(PermissionCompletion completion);
  // What the user answers to the next question, and the permission as it stands.
  void setRecordPermissionAnswer(bool granted) { answer_ = granted; }
  void setRecordPermission(AVAudioSessionRecordPermission permission) { permission_ = permission; }

  void setActivationFails(bool fails) { activationFails_ = fails; }
  // Back to the first launch: no category, inactive, the permission not yet asked. Waits for an
  // answer still being delivered.
  void reset();

 private:
  AVAudioSession() = default;
  void joinAnswer();

  std::string category_ = AVAudioSessionCategorySoloAmbient;
  std::string mode_ = AVAudioSessionModeDefault;
  unsigned options_ = 0;
  bool active_ = false;
  bool activationFails_ = false;
  std::atomic<AVAudioSessionRecordPermission> permission_{AVAudioSessionRecordPermission::undetermined};
  std::atomic<bool> answer_{true};
  std::mutex answerMutex_;
  std::thread answering_;
};

}  // namespace platform
