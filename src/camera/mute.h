#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/date.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/system_sound.h"

namespace app {

// Whether the ringer switch is set to silent. It plays the short resource "mute.aiff" as a
// user-interface sound now and then: the system skips such a sound while the ringer is silent,
// so a playback that ends in under 0.1 s means silent. One detector runs from its first use for
// the rest of the run, paused while the app is in the background.
class Mute : public std::enable_shared_from_this<Mute> {
 public:
  // The app's detector, made on first use from the main bundle's "mute.aiff".
  static Mute& shared();
  // Drops the app's detector; the next use makes a new one. Tests start from a fresh one.
  static void resetShared();
  // A detector on its own probe sound. Without a playable sound it never probes and reports
  // "not muted", so the camera keeps its shutter sound.
  static std::shared_ptr<Mute> make(const std::optional<std::filesystem::path>& soundFile);
  ~Mute();
  Mute(const Mute&) = delete;
  Mute& operator=(const Mute&) = delete;

  // Call `notify` after every probe, not only when the result changes.
  bool alwaysNotify = true;
  // Hears the result (true: silent) on the main queue.
  std::function<void(bool)> notify;

  bool isMute() const { return isMute_; }
  bool isPlaying() const { return isPlaying_; }
  bool isScheduled() const { return isScheduled_; }
  bool isPaused() const { return isPaused_; }
  void setPaused(bool paused);
  // Seconds from the end of one probe to the start of the next; never below 0.5.
  platform::TimeInterval checkInterval() const { return checkInterval_; }
  void setCheckInterval(platform::TimeInterval interval);
  bool hasSound() const { return soundId_ != 0; }

  // Starts a probe now, unless paused or one is playing.
  void check();

 private:
  Mute() = default;
  void start();
  void scheduleCheck();
  void checkCompleted();
  void didEnterBackground();
  void willEnterForeground();

  bool isPlaying_ = false;
  bool isMute_ = false;
  bool isScheduled_ = false;
  bool isPaused_ = false;
  platform::TimeInterval checkInterval_ = 1.0;
  platform::SystemSoundID soundId_ = 0;
  platform::Date interval_;
  platform::NotificationCenter::Token backgroundToken_;
  platform::NotificationCenter::Token foregroundToken_;
};

}  // namespace app
