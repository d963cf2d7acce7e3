/*
 * Plays a sound as a matter of time only: the first play fetches the item and reads its duration,
 * and from then on a clock stands in for playback. The item stores a position and, while running,
 * the date at which that position held; the player's timers report progress and the end. Changes
 * to a running clock go through stopClock and startClock, which keep position, anchor and timers
 * in step.
 */
#include "platform/media/player.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/foundation/notification_center.h"
#include "platform/media/aac_file.h"
#include "platform/net/http_client.h"

namespace platform {
namespace {

struct PlayerJournal {
  std::mutex mutex;
  std::vector<std::string> fetched;
};

PlayerJournal& playerJournal() {
  static PlayerJournal shared;
  return shared;
}

}  // namespace

// The stored position plus the time since the anchor, held to the duration. Position 10 with an
// anchor 3 seconds old gives 13, or 12 if the sound lasts 12 seconds.
TimeInterval AVPlayerItem::currentTime() const {
  if (!anchor_) return position_;
  const TimeInterval now = position_ + Date::now().timeIntervalSince(*anchor_);
  return std::isnan(duration_) ? now : std::min(now, duration_);
}

std::shared_ptr<AVPlayer> AVPlayer::make(std::shared_ptr<AVPlayerItem> item) {
  return std::shared_ptr<AVPlayer>(new AVPlayer(std::move(item)));
}

AVPlayer::~AVPlayer() { stopClock(); }

// While a load is under way only the rate is set, and the reply starts the clock if the rate is
// still 1. Pausing meanwhile therefore keeps it from starting.
void AVPlayer::play() {
  if (!item_ || rate_ == 1) return;
  rate_ = 1;
  if (item_->status_ == AVPlayerItem::Status::readyToPlay) return startClock();
  if (item_->status_ == AVPlayerItem::Status::unknown && !loading_) load();
}

void AVPlayer::pause() {
  rate_ = 0;
  stopClock();
}

void AVPlayer::seek(TimeInterval seconds) {
  if (!item_ || std::isnan(seconds)) return;
  const bool running = item_->anchor_.has_value();
  stopClock();
  // With the duration still unknown only the lower bound applies; otherwise a seek to 50 in a 30
  // second sound lands on 30.
  const TimeInterval end = std::isnan(item_->duration_) ? seconds : item_->duration_;
  item_->position_ = std::clamp(seconds, 0.0, std::max(0.0, end));
  if (running) startClock();
}

std::shared_ptr<void> AVPlayer::addPeriodicTimeObserver(TimeInterval interval, TimeObserver block) {
  auto observer = std::make_shared<Observer>(Observer{std::max(interval, 0.01), std::move(block)});
  observers_.push_back(observer);
  // Timers are made only in startClock, so a running clock is restarted to take in the new
  // observer.
  if (item_ && item_->anchor_) startClock();
  return observer;
}

void AVPlayer::load() {
  loading_ = true;
  {
    std::lock_guard lock(playerJournal().mutex);
    playerJournal().fetched.push_back(item_->url());
  }
  std::weak_ptr<AVPlayer> weak = weak_from_this();
  HTTPClient::shared().send(URLRequest(item_->url()), [weak](HTTPReply reply) {
    auto self = weak.lock();
    if (!self) return;
    self->loading_ = false;
    const bool fetched = !reply.error && reply.response && reply.response->statusCode / 100 == 2 && reply.data;
    const auto duration = fetched ? audioDuration(*reply.data) : std::nullopt;
    if (!duration) {
      self->item_->status_ = AVPlayerItem::Status::failed;
      NotificationCenter::defaultCenter().post(AVPlayerItemFailedToPlayToEndTimeNotification, self->item_);
      return;
    }
    self->item_->duration_ = *duration;
    self->item_->status_ = AVPlayerItem::Status::readyToPlay;
    if (self->rate_ == 1) self->startClock();
  });
}

// Needs a known duration. It stops first, so that a restart folds the elapsed time into the
// position and leaves no old timer behind.
void AVPlayer::startClock() {
  stopClock();
  item_->anchor_ = Date::now();
  std::weak_ptr<AVPlayer> weak = weak_from_this();
  const TimeInterval left = std::max(0.0, item_->duration_ - item_->position_);
  timers_.push_back(Timer::scheduledTimer(left, false, [weak](Timer&) {
    if (auto self = weak.lock()) self->reachEnd();
  }));
  // Drops observers whose token is gone, so that the loop below makes timers just for those still
  // held.
  observers_.erase(
      std::remove_if(observers_.begin(), observers_.end(), [](const auto& entry) { return entry.expired(); }),
      observers_.end());
  for (const auto& entry : observers_) {
    std::weak_ptr<Observer> weakObserver = entry;
    timers_.push_back(Timer::scheduledTimer(entry.lock()->interval, true, [weak, weakObserver](Timer& timer) {
      auto self = weak.lock();
      auto observer = weakObserver.lock();
      if (!self || !observer) return timer.invalidate();
      observer->block(self->item_->currentTime());
    }));
  }
}

void AVPlayer::stopClock() {
  for (const auto& timer : timers_) timer->invalidate();
  timers_.clear();
  if (item_ && item_->anchor_) {
    // The current time is read before the anchor is cleared, because it is computed from the
    // anchor.
    item_->position_ = item_->currentTime();
    item_->anchor_.reset();
  }
}

// The position is set to the exact duration after stopClock, which writes its own reading. The
// rate is 0 before the notification goes out, so a listener can seek and play again.
void AVPlayer::reachEnd() {
  stopClock();
  rate_ = 0;
  item_->position_ = item_->duration_;
  NotificationCenter::defaultCenter().post(AVPlayerItemDidPlayToEndTimeNotification, item_);
}

std::vector<std::string> AVPlayer::fetchedURLs() {
  std::lock_guard lock(playerJournal().mutex);
  return playerJournal().fetched;
}

void AVPlayer::resetJournal() {
  std::lock_guard lock(playerJournal().mutex);
  playerJournal().fetched.clear();
}

}  // namespace platform
