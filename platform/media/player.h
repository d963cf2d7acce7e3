#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/foundation/timer.h"

namespace platform {

inline constexpr const char* AVPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";
inline constexpr const char* AVPlayerItemFailedToPlayToEndTimeNotification =
    "AVPlayerItemFailedToPlayToEndTimeNotification";

// One sound at an http(s) address, as a player streams it.
class AVPlayerItem {
 public:
  enum class Status { unknown, readyToPlay, failed };

  explicit AVPlayerItem(std::string url) : url_(std::move(url)) {}
  const std::string& url() const { return url_; }
  Status status() const { return status_; }
  // Seconds; not a number until the stream has been read.
  TimeInterval duration() const { return duration_; }
  TimeInterval currentTime() const;

 private:
  friend class AVPlayer;
  std::string url_;
  Status status_ = Status::unknown;
  TimeInterval duration_ = std::numeric_limits<TimeInterval>::quiet_NaN();
  TimeInterval position_ = 0;
  // While playing: the clock's time at `position_`.
  std::optional<Date> anchor_;
};

// Streams its item over the HTTP client. Headless, so nothing is heard: the stream is fetched at
// the first `play`, its length read from the sound, and time then runs on the main loop's clock,
// with the periodic observers told while it plays and AVPlayerItemDidPlayToEndTimeNotification
// posted (object: the item) at the end. A stream that cannot be fetched or read marks the item
// failed and posts AVPlayerItemFailedToPlayToEndTimeNotification (object: the item).
class AVPlayer : public std::enable_shared_from_this<AVPlayer> {
 public:
  using TimeObserver = std::function<void(TimeInterval current)>;

  static std::shared_ptr<AVPlayer> make(std::shared_ptr<AVPlayerItem> item);
  ~AVPlayer();

  std::shared_ptr<AVPlayerItem> currentItem() const { return item_; }
  void play();
  void pause();
  // 1 while playing, else 0.
  float rate() const { return rate_; }
  float volume = 1.0f;
  void seek(TimeInterval seconds);

  // The block runs every `interval` seconds of playback on the main loop; the returned token
  // keeps the observer, so it is never told once the token is gone.
  [[nodiscard]] std::shared_ptr<void> addPeriodicTimeObserver(TimeInterval interval, TimeObserver block);

  // The addresses fetched since the last reset, in order; for tests.
  static std::vector<std::string> fetchedURLs();
  static void resetJournal();

 private:
  explicit AVPlayer(std::shared_ptr<AVPlayerItem> item) : item_(std::move(item)) {}
  struct Observer {
    TimeInterval interval;
    TimeObserver block;
  };
  void load();
  void startClock();
  void stopClock();
  void reachEnd();

  std::shared_ptr<AVPlayerItem> item_;
  float rate_ = 0;
  bool loading_ = false;
  std::vector<std::weak_ptr<Observer>> observers_;
  std::vector<std::shared_ptr<Timer>> timers_;
};

}  // namespace platform
