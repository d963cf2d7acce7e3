/*
 * Builds the volume control and posts the notification that a volume button press causes; the
 * press goes to the notification centre alone, and nothing here moves the slider.
 */
#include "platform/media/volume_view.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/notification_center.h"

namespace platform {

std::shared_ptr<MPVolumeView> MPVolumeView::make(CGRect frame) {
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<MPVolumeView> view(new MPVolumeView(frame));
  view->slider_ = std::make_shared<UISlider>(CGRect{0, 0, frame.size.width, 31});
  view->slider_->setValue(0.5f);
  view->addSubview(view->slider_);
  view->addSubview(std::make_shared<UIButton>(UIButton::ButtonType::system));
  return view;
}

void SystemVolume::simulateButtonPress(long long sequenceNumber, float volume) {
  NotificationCenter::defaultCenter().post(
      SystemVolumeDidChangeNotification, nullptr,
      nlohmann::json{{"Reason", "ExplicitVolumeChange"}, {"SequenceNumber", sequenceNumber}, {"Volume", volume}});
}

}  // namespace platform
