#pragma once

#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/view.h"

namespace platform {

inline constexpr const char* SystemVolumeDidChangeNotification = "SystemVolumeDidChange";

// The system volume control: a slider and a route button. While one is in a window the
// volume buttons change the volume instead of showing the system's volume overlay.
class MPVolumeView : public UIView {
 public:
  static std::shared_ptr<MPVolumeView> make(CGRect frame);
  std::shared_ptr<UISlider> volumeSlider() const { return slider_; }

 private:
  explicit MPVolumeView(CGRect frame) : UIView(frame) {}
  std::shared_ptr<UISlider> slider_;
};

// The phone's volume buttons. A press posts "SystemVolumeDidChange" on the default centre with
// "Reason" "ExplicitVolumeChange" and the press's "SequenceNumber"; the system may post one
// press more than once.
class SystemVolume {
 public:
  static void simulateButtonPress(long long sequenceNumber, float volume = 0.5f);
};

}  // namespace platform
