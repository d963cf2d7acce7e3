/*
 * Plays one voice diary recording from its address, with its title, its day on the week strip, a
 * slider and elapsed and total times. A tap on the button checks the address, then starts, pauses
 * or resumes the stream. A once-a-second observer drives the slider, the times and the icon, while
 * two notifications report that the item ended or failed. The player, isPlaying and isWaiting are
 * shared by all of these. The title and listed length must be set before the view loads, the
 * entry's date before it appears and the address before the first tap.
 */
#include "src/diaries/play_recording_view_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/log.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/base/alerts.h"
#include "src/base/image_helpers_gif.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/scene_views.h"
#include "src/base/screen_font.h"
#include "src/components/screen_header.h"
#include "src/base/screen_routing.h"
#include "src/base/styling.h"
#include "src/diaries/diary_navigation.h"
#include "src/diaries/diary_texts.h"
#include "src/network/base_url.h"

namespace app {

using platform::CGRect;
using platform::UIColor;

namespace {

// The entry's day, read with en_US_POSIX; the current moment when it does not read.
platform::Date entryDay(const std::string& text) {
  platform::DateFormatter formatter;
  // The fixed locale keeps the participant's own region and clock settings from changing how the
  // text is read.
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setDateFormat("yyyy-MM-dd HH:mm:ss.S");
  const auto read = formatter.date(text);
  // A text that reads is cut to midnight, so 14:30 becomes 00:00 of the same day. A text with the
  // day alone does not match the pattern and gives the current moment, which is not cut.
  return read ? platform::Calendar::current().startOfDay(*read) : platform::Date::now();
}

}  // namespace

void PlayRecordingViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(appOffWhite());
  setView(root);
  auto header = makeScreenHeader("Voice Diary", "titleLbl", HeaderBell::shown);
  backBtn = header.backButton;
  notificationBtn = header.notificationButton;
  weekStrip = WeekStrip::make(112);
  mAddTitleLabel = makeLabel(CGRect{24, 240, 342, 24}, "Title", "mAddTitleLabel");
  mAddTitleTextField = makeEntryField(CGRect{24, 268, 342, 44}, "mAddTitleTextField");
  // The title is only displayed here, so the field takes no typing.
  mAddTitleTextField->setEnabled(false);
  mAddTitleTextField->setBackgroundColor(UIColor::white());
  mWaveImageView = std::make_shared<platform::UIImageView>(CGRect{75, 336, 240, 80});
  mWaveImageView->setAccessibilityIdentifier("mWaveImageView");
  mPlayButton = std::make_shared<platform::UIButton>(platform::UIButton::ButtonType::custom);
  mPlayButton->setFrame(CGRect{155, 430, 80, 80});
  mPlayButton->setAccessibilityIdentifier("mPlayButton");
  mPlayButton->setImage(platform::UIImage::named("play.fill"), platform::UIControlStateNormal);
  mPlayLabel = makeLabel(CGRect{24, 516, 342, 24}, "Play", "mPlayLabel");
  mPlayLabel->setTextAlignment(platform::NSTextAlignment::center);
  mProgressSlider = std::make_shared<platform::UISlider>(CGRect{24, 556, 342, 31});
  mProgressSlider->setAccessibilityIdentifier("mProgressSlider");
  startProgressLbl = makeLabel(CGRect{24, 592, 120, 24}, "0:00", "startProgressLbl");
  endProgressLbl = makeLabel(CGRect{246, 592, 120, 24}, "", "endProgressLbl");
  endProgressLbl->setTextAlignment(platform::NSTextAlignment::right);
  mProgressView = std::make_shared<platform::UIProgressView>();
  mProgressView->setFrame(CGRect{24, 630, 342, 4});
  mProgressView->setHidden(true);
  // The strip's month label and its day collection are separate views and are added one by one.
  for (const std::shared_ptr<platform::UIView>& child : std::initializer_list<std::shared_ptr<platform::UIView>>{
           header.view, weekStrip->monthYearLabel, weekStrip->calendarCollectionView, mAddTitleLabel,
           mAddTitleTextField, mWaveImageView, mPlayButton, mPlayLabel, mProgressSlider, startProgressLbl,
           endProgressLbl, mProgressView}) {
    root->addSubview(child);
  }
}

void PlayRecordingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setUpView();
  auto self = sharedAs<PlayRecordingViewController>();
  mPlayButton->addTarget(self, &PlayRecordingViewController::playAction, platform::UIControlEventTouchUpInside);
  // Both release events are needed, since a finger often slides off the thumb before lifting.
  // Nothing is registered for the drag itself, so the stream moves on release.
  mProgressSlider->addTarget(self, &PlayRecordingViewController::sliderDidEndSliding,
                             platform::UIControlEventTouchUpInside | platform::UIControlEventTouchUpOutside);
  backBtn->addTarget(self, &PlayRecordingViewController::backAction, platform::UIControlEventTouchUpInside);
  notificationBtn->addTarget(self, &PlayRecordingViewController::notificationAction,
                             platform::UIControlEventTouchUpInside);
}

void PlayRecordingViewController::setUpView() {
  if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
  mAddTitleTextField->setText(filename);
  // The listed length stands here until the stream reports its own; without one the label is
  // blank.
  endProgressLbl->setText(fileDuration.value_or(""));
  mProgressView->setProgress(0);
  mProgressView->progressTintColor = UIColor::orange();
  mProgressSlider->minimumTrackTintColor = UIColor::orange();
  mProgressSlider->maximumTrackTintColor = UIColor::red();
  mProgressSlider->thumbTintColor = UIColor::red();
  for (auto* label : {mPlayLabel.get(), mAddTitleLabel.get(), startProgressLbl.get(), endProgressLbl.get()}) {
    label->setFont(screenFont("Roboto-Regular", 14));
    label->setTextColor(appNavy());
  }
  mAddTitleTextField->setFont(screenFont("Roboto-Regular", 14));
}

void PlayRecordingViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  weekStrip->setUpCalendarLayout();
  // Without an entry date the strip is laid out but not built here, and selectedDate keeps its
  // value.
  if (taskDate) {
    selectedDate = entryDay(*taskDate);
    weekStrip->build(selectedDate);
  }
  // Half the width as corner radius makes the button round: 80 wide gives 40.
  styleButton(*mPlayButton, static_cast<int>(mPlayButton->frame().width()) / 2, UIColor::white(), UIColor::clear());
  addShadow(*mPlayButton, UIColor::lightGray(), 0, 0, appShadowRadius(), 0.6f);
}

void PlayRecordingViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // The player is paused rather than dropped, so its item and position remain.
  if (player && player->currentItem() && player->rate() != 0) player->pause();
}

void PlayRecordingViewController::playAction() {
  // Each tap starts from this caption. It stays while a new stream loads, and changes to "Stop" on
  // a resume or with the first progress tick.
  mPlayLabel->setText("Play");
  // Only an address the app may open is streamed: never a file path or another kind of address
  // from a reply.
  if (!recordingPath || !isOpenableAddress(*recordingPath)) {
    return showAlert("Recording not available", "This recording has no address it can be played from.", "OK");
  }
  togglePlayback(*recordingPath);
}

void PlayRecordingViewController::togglePlayback(const std::string& url) {
  // Taps are ignored until the stream has played its first second, so a second tap while it
  // loads neither pauses it nor makes another player.
  if (isWaiting) return;
  // Pausing keeps the player and its item, so the next tap takes the resume branch below instead
  // of loading the stream again.
  if (isPlaying) {
    isPlaying = false;
    if (player) player->pause();
    mPlayLabel->setText("Play");
    mWaveImageView->setImage(nullptr);
    mPlayButton->setImage(platform::UIImage::named("play.fill"), platform::UIControlStateNormal);
    return;
  }
  // Continues from the paused position with the observers already in place; building a new player
  // here would lose both. The wave and the pause icon return with the next tick.
  if (player && player->currentItem()) {
    isPlaying = true;
    isWaiting = false;
    mPlayLabel->setText("Stop");
    player->play();
    return;
  }
  platform::Log::info("Voice diary: playing a recording");
  // Both flags are set before playback starts. The first tick is ignored unless isPlaying is true,
  // and that tick is what clears isWaiting and lets taps through again.
  isPlaying = true;
  isWaiting = true;
  auto item = std::make_shared<platform::AVPlayerItem>(url);
  player = platform::AVPlayer::make(item);
  player->volume = 1.0f;
  player->play();
  std::weak_ptr<PlayRecordingViewController> weak = sharedAs<PlayRecordingViewController>();
  // The screen owns the player and the player holds this block, so a strong capture would keep
  // both alive in a cycle.
  timeObserver_ = player->addPeriodicTimeObserver(1.0, [weak](platform::TimeInterval) {
    auto self = weak.lock();
    if (!self) return;
    auto current = self->player ? self->player->currentItem() : nullptr;
    // With no current item left, the progress is reported as complete.
    self->updatePlaybackProgress(current ? playbackFraction(current->currentTime(), current->duration()) : 1.0);
  });
  // Both notifications are limited to this item, so the end or failure of another item does not
  // reach this screen.
  endObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::AVPlayerItemDidPlayToEndTimeNotification, item.get(), [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->playbackDidEnd();
      });
  failureObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::AVPlayerItemFailedToPlayToEndTimeNotification, item.get(), [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->playbackFailed();
      });
}

void PlayRecordingViewController::updatePlaybackProgress(double fraction) {
  // A tick may still arrive after a pause or the end; without this check it would bring back the
  // wave, the "Stop" caption and the pause icon.
  if (!isPlaying) return;
  isWaiting = false;
  mWaveImageView->setImage(animatedGIFNamed("wave"));
  mPlayLabel->setText("Stop");
  // The slider takes the played share of the recording, the same scale sliderDidEndSliding uses to
  // turn a position back into seconds.
  mProgressSlider->setValue(static_cast<float>(fraction));
  if (auto item = player ? player->currentItem() : nullptr) {
    startProgressLbl->setText(clockText(item->currentTime()));
    // The stream's own length replaces the listed one once it is known.
    if (std::isfinite(item->duration())) endProgressLbl->setText(clockText(item->duration()));
  }
  mPlayButton->setImage(platform::UIImage::named("pause.fill"), platform::UIControlStateNormal);
}

// Otherwise the screen would wait for the stream for ever, with no word of why nothing plays.
void PlayRecordingViewController::playbackFailed() {
  // The common ending runs first because it moves the slider to the end; only then is the slider
  // put back to the start, as nothing was played through.
  playbackDidEnd();
  mProgressSlider->setValue(0.0f);
  showAlert("Recording not available", "The recording could not be loaded. Please try again later.", "OK");
}

void PlayRecordingViewController::playbackDidEnd() {
  // Ticks come once a second, so the last one may fall short of the end; the slider is moved the
  // rest of the way here.
  mProgressSlider->setValue(1.0f);
  mPlayButton->setImage(platform::UIImage::named("play.fill"), platform::UIControlStateNormal);
  mPlayLabel->setText("Play");
  player = nullptr;
  // From here on, a late tick finds nothing playing and leaves the controls alone.
  isPlaying = false;
  mWaveImageView->setImage(nullptr);
}

void PlayRecordingViewController::sliderDidEndSliding() {
  // Before the first play and after the end there is no player, so moving the slider has no effect
  // on playback.
  if (!player || !player->currentItem()) return;
  const double duration = player->currentItem()->duration();
  // A stream whose length is not yet known has no finite duration, and a share of it would be no
  // position to seek to.
  if (!std::isfinite(duration)) return;
  // The slider's value is a share of the length: 0.25 on a 60-second recording seeks to second 15.
  player->seek(duration * mProgressSlider->value());
}

void PlayRecordingViewController::backAction() { leaveDiaryScreen(*this); }

void PlayRecordingViewController::notificationAction() { openNotificationList(*this); }

}  // namespace app
