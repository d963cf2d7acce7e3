/*
 * Keeps what one playback screen needs between calls: its controls, a single shared player, what
 * is known of the note, and the observers on that player. The note's details are optional and both
 * flags start false, so a new controller stands idle with nothing to play until they are filled
 * in.
 */
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/foundation/date.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/player.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/progress_view.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text/text_field.h"
#include "src/app/base_view_controller.h"
#include "src/diaries/week_strip.h"
#include "src/base/unsent_words.h"

namespace app {

// Streams one voice note from its address with elapsed and total time, a slider to seek, and a
// wave while it plays, under the week strip of the note's day.
class PlayRecordingViewController : public BaseViewController, public HoldsNoParticipantWords {
 public:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void playAction();
  void sliderDidEndSliding();
  void backAction();
  void notificationAction();

  void setUpView();
  void togglePlayback(const std::string& url);
  void updatePlaybackProgress(double fraction);
  void playbackDidEnd();
  void playbackFailed();

  std::shared_ptr<WeekStrip> weekStrip;
  std::shared_ptr<platform::UILabel> mAddTitleLabel;
  std::shared_ptr<platform::UITextField> mAddTitleTextField;
  std::shared_ptr<platform::UIProgressView> mProgressView;
  std::shared_ptr<platform::UIButton> mPlayButton;
  std::shared_ptr<platform::UILabel> mPlayLabel;
  std::shared_ptr<platform::UISlider> mProgressSlider;
  std::shared_ptr<platform::UIImageView> mWaveImageView;
  std::shared_ptr<platform::UILabel> startProgressLbl;
  std::shared_ptr<platform::UILabel> endProgressLbl;
  std::shared_ptr<platform::UIButton> backBtn;
  std::shared_ptr<platform::UIButton> notificationBtn;

  std::shared_ptr<platform::AVPlayer> player;
  // Empty until set, and `togglePlayback` takes a plain string, so a missing address has to be
  // dealt with before that call.
  std::optional<std::string> recordingPath;
  std::optional<std::string> filename;
  std::optional<std::string> fileDuration;
  std::optional<std::string> taskDate;
  bool isPlaying = false;
  bool isWaiting = false;
  // Read when the controller is constructed, not when it is shown: one made at 23:59 and shown at
  // 00:01 still holds the earlier day unless it is assigned.
  platform::Date selectedDate = platform::Date::now();

 private:
  // Held as `void`, so it can be kept and handed back but not looked into. Members are destroyed
  // in reverse order, so these three go before `player`; keep them declared after it.
  std::shared_ptr<void> timeObserver_;
  platform::NotificationCenter::Token endObserver_;
  platform::NotificationCenter::Token failureObserver_;
};

}  // namespace app
