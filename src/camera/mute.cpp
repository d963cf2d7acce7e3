/*
 * Detects a silenced ringer by playing a short sound and timing it: when the device is silent,
 * playback is reported finished almost at once. Checks run as a chain, from scheduleCheck to check
 * to checkCompleted and back, with isScheduled_ and isPlaying_ keeping it to one chain. Going to
 * the background or calling setPaused breaks it, and resuming starts it again. The object must be
 * owned by a shared_ptr, since its callbacks use weak_from_this.
 */
#include "src/camera/mute.h"

#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/application_notifications.h"

namespace app {

using platform::Log;
using platform::RunLoop;

namespace {

constexpr platform::TimeInterval kMinimumInterval = 0.5;
// Completion in under this time counts as silent: 0.02 s means silent, 0.4 s means audible.
constexpr platform::TimeInterval kSilentPlayback = 0.1;

}  // namespace

namespace {

std::shared_ptr<Mute>& sharedDetector() {
  static std::shared_ptr<Mute> detector;
  return detector;
}

}  // namespace

Mute& Mute::shared() {
  auto& detector = sharedDetector();
  if (!detector) {
    auto sound = platform::Bundle::main().path("mute", "aiff");
    if (!sound) Log::error("mute.aiff not found");
    detector = make(sound);
  }
  return *detector;
}

void Mute::resetShared() { sharedDetector().reset(); }

std::shared_ptr<Mute> Mute::make(const std::optional<std::filesystem::path>& soundFile) {
  std::shared_ptr<Mute> detector(new Mute());
  // Runs after construction because weak_from_this is empty until a shared_ptr owns the object.
  detector->start();
  if (soundFile) {
    if (auto sound = platform::SystemSounds::create(*soundFile)) detector->soundId_ = *sound;
  }
  // An id of 0 means no sound could be loaded; the detector is still returned, but no check is
  // scheduled here.
  if (detector->soundId_ == 0) {
    Log::warning("Failed to setup sound player");
  } else {
    platform::SystemSounds::setUserInterfaceSound(detector->soundId_, true);
    detector->scheduleCheck();
  }
  return detector;
}

void Mute::start() {
  std::weak_ptr<Mute> weak = weak_from_this();
  auto& center = platform::NotificationCenter::defaultCenter();
  backgroundToken_ = center.addObserver(platform::UIApplicationDidEnterBackgroundNotification, nullptr,
                                        [weak](const platform::Notification&) {
                                          if (auto self = weak.lock()) self->didEnterBackground();
                                        });
  foregroundToken_ = center.addObserver(platform::UIApplicationWillEnterForegroundNotification, nullptr,
                                        [weak](const platform::Notification&) {
                                          if (auto self = weak.lock()) self->willEnterForeground();
                                        });
}

Mute::~Mute() {
  if (soundId_ != 0) platform::SystemSounds::dispose(soundId_);
}

void Mute::setPaused(bool paused) {
  const bool resumed = isPaused_ && !paused;
  isPaused_ = paused;
  // A sound still playing schedules the next check itself when it completes, so none is started
  // here in that case.
  if (resumed && !isPlaying_) scheduleCheck();
}

void Mute::setCheckInterval(platform::TimeInterval interval) {
  if (interval < kMinimumInterval) {
    Log::info("MUTE: checkInterval cannot be less than 0.5s, setting to 0.5");
    interval = kMinimumInterval;
  }
  checkInterval_ = interval;
}

void Mute::scheduleCheck() {
  if (isScheduled_) return;
  isScheduled_ = true;
  std::weak_ptr<Mute> weak = weak_from_this();
  RunLoop::main().postAfter(checkInterval_, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->isScheduled_ = false;
    // A pause ends the chain here; coming back to the foreground starts it again.
    if (self->isPaused_ || self->isPlaying_) return;
    self->check();
  });
}

void Mute::check() {
  if (isPaused_ || isPlaying_ || soundId_ == 0) return;
  // Taken before play, so that the measured time covers the whole playback.
  interval_ = platform::Date::now();
  isPlaying_ = true;
  std::weak_ptr<Mute> weak = weak_from_this();
  platform::SystemSounds::play(soundId_, [weak] {
    if (auto self = weak.lock()) self->checkCompleted();
  });
}

void Mute::checkCompleted() {
  isPlaying_ = false;
  const bool silent = platform::Date::now().timeIntervalSince(interval_) < kSilentPlayback;
  // An unchanged result is not announced unless alwaysNotify is set, but the next check is
  // scheduled on either path.
  if (silent == isMute_ && !alwaysNotify) return scheduleCheck();
  isMute_ = silent;
  std::weak_ptr<Mute> weak = weak_from_this();
  RunLoop::main().post([weak, silent] {
    auto self = weak.lock();
    if (self && self->notify) self->notify(silent);
  });
  scheduleCheck();
}

// A sound already playing still completes; the check it schedules then finds the pause and ends
// the chain.
void Mute::didEnterBackground() { isPaused_ = true; }

void Mute::willEnterForeground() {
  const bool wasPaused = isPaused_;
  isPaused_ = false;
  if (wasPaused && !isPlaying_) scheduleCheck();
}

}  // namespace app
