// The camera's controls: self-timer, flash, camera switch, zoom, tap-to-focus and the
// volume-button shutter.

#include <algorithm>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "src/base/session_store.h"
#include "src/camera/custom_camera_view_controller.h"

namespace app {

using platform::AVCaptureDevice;
using platform::AVCaptureDevicePosition;
using platform::Log;
using platform::UIColor;
using platform::UIImage;

namespace {

constexpr const char* kTakePicture = "Take Picture";
constexpr const char* kCancel = "Cancel";

// Takes the first device listed on that side; null when there is none, which callers must test.
std::shared_ptr<AVCaptureDevice> cameraWithPosition(AVCaptureDevicePosition position) {
  for (const auto& device : AVCaptureDevice::devices()) {
    if (device->position() == position) return device;
  }
  return nullptr;
}

void tint(platform::UIImageView& option, const char* icon, UIColor colour) {
  auto image = UIImage::named(icon);
  // Template rendering draws the icon's shape in the tint colour; without it the icon would keep
  // its own colours and the yellow mark would not show. An icon that cannot be found clears the
  // view.
  option.setImage(image ? image->withRenderingMode(UIImage::RenderingMode::alwaysTemplate) : nullptr);
  option.setTintColor(colour);
}

}  // namespace

// Self-timer.

void CustomCameraViewController::selectTimer(int position) {
  // Order matters here: resetCountdown writes the label from selfTimer, so the new position has to
  // be in place first.
  selfTimer.select(position);
  mSelectedTimerImage->setImage(UIImage::named(SelfTimer::iconName(position)));
  mTimerOptionsStackView->setHidden(true);
  resetCountdown();
  Stored::cameraTimerValue.set(position);
}

// The same refresh as selectTimer, but from the position already held, and without writing to the
// store.
void CustomCameraViewController::showSelectedTimer() {
  mSelectedTimerImage->setImage(UIImage::named(SelfTimer::iconName(selfTimer.position())));
  mTimerOptionsStackView->setHidden(true);
  resetCountdown();
}

void CustomCameraViewController::toggleTimerOptions() {
  // A press while the options are open only closes them.
  if (!mTimerOptionsStackView->isHidden()) return mTimerOptionsStackView->setHidden(true);
  mTimerOptionsStackView->setHidden(false);
  // All three go white first, so that the one chosen earlier does not stay yellow beside the new
  // one.
  resetTimerOptionImages();
  const std::shared_ptr<platform::UIImageView> options[] = {timer_off_image, timer_three_seconds_image,
                                                             timer_ten_seconds_image};
  const int position = selfTimer.position();
  // The clamp keeps the index inside the three-entry array: a position of 5 would pick the third
  // view.
  tint(*options[std::clamp(position, 0, 2)], SelfTimer::iconName(position), UIColor::yellow());
}

void CustomCameraViewController::resetTimerOptionImages() {
  tint(*timer_off_image, SelfTimer::iconName(0), UIColor::white());
  tint(*timer_three_seconds_image, SelfTimer::iconName(1), UIColor::white());
  tint(*timer_ten_seconds_image, SelfTimer::iconName(2), UIColor::white());
}

void CustomCameraViewController::resetCountdown() {
  selfTimer.reset();
  countLabel1->setText(selfTimer.countText());
}

// Entered from the volume buttons as well as from the screen. The shutter's title serves as the
// state: "Cancel" means a countdown is under way, so the call ends it instead of starting another.
void CustomCameraViewController::startCapture() {
  mTakePictureButton->setHidden(true);
  if (mTakePictureButton->currentTitle() == kCancel) return stopCountdown();
  timerSelectionBtn->setEnabled(false);
  countLabel1->setHidden(false);
  countLabel1->setText("");
  // Position 0 is the timer switched off: the photograph is taken at once, and the title never
  // changes to "Cancel".
  if (selfTimer.position() == 0) return capturePhoto();
  // The timer repeats and is kept by the screen, so a strong pointer in its handler would hold the
  // screen alive.
  std::weak_ptr<CustomCameraViewController> weak = sharedAs<CustomCameraViewController>();
  timer = platform::Timer::scheduledTimer(1.0, true, [weak](platform::Timer&) {
    if (auto self = weak.lock()) self->countdownTick();
  });
  mTakePictureButton->setTitle(kCancel, platform::UIControlStateNormal);
}

void CustomCameraViewController::countdownTick() {
  if (selfTimer.tick()) {
    // The timer repeats, so it must stop before the capture; otherwise a later tick could run the
    // countdown on.
    if (timer) timer->invalidate();
    countLabel1->setHidden(true);
    return capturePhoto();
  }
  countLabel1->setText(std::to_string(selfTimer.count()));
}

void CustomCameraViewController::stopCountdown() {
  // Without a running countdown nothing is touched, so a stray call leaves the label and title as
  // they are.
  if (!timer || !timer->isValid()) return;
  timer->invalidate();
  countLabel1->setHidden(true);
  resetCountdown();
  mTakePictureButton->setTitle(kTakePicture, platform::UIControlStateNormal);
}

// Flash: the back camera's torch.

void CustomCameraViewController::toggleFlash() {
  // The flash here is the back camera's torch, so a stored front camera makes the press do
  // nothing. With no choice stored, the back camera is assumed.
  if (Stored::isFrontCamera.valueOr(false)) return;
  const bool on = !isFlashON;
  flashBtn->setImage(UIImage::named(on ? "Icon_ Flash_Fill" : "Icon_ Flash"), platform::UIControlStateNormal);
  setTorch(on);
  isFlashON = on;
  Stored::isFlashOn.set(on);
}

void CustomCameraViewController::setTorch(bool on) {
  auto device = AVCaptureDevice::defaultVideoDevice();
  if (!device || !device->hasTorch()) return;
  // A value returned here is the error. The device may be configured only while this lock is held,
  // so a failure leaves before any change to the torch.
  if (auto failure = device->lockForConfiguration()) {
    Log::warning("Error: " + failure->localizedDescription);
    return;
  }
  flashBtn->setImage(UIImage::named(on ? "Icon_ Flash_Fill" : "Icon_ Flash"), platform::UIControlStateNormal);
  if (!on) {
    device->setTorchMode(platform::AVCaptureTorchMode::off);
  } else if (auto failure = device->setTorchModeOnWithLevel(platform::AVCaptureMaxAvailableTorchLevel)) {
    Log::warning("Error: " + failure->localizedDescription);
  }
  // Also reached when the torch level was refused, because the lock is held by then and has to be
  // given back.
  device->unlockForConfiguration();
}

// After a capture request and on closing; the stored choice lights it again next time.
void CustomCameraViewController::turnFlashOffForNow() {
  // Callable again without harm: once the flash is out, later calls return here. Stored::isFlashOn
  // is left alone on purpose of the next opening.
  if (!isFlashON) return;
  setTorch(false);
  flashBtn->setImage(UIImage::named("Icon_ Flash"), platform::UIControlStateNormal);
  isFlashON = false;
}

// Camera switch. The working input stays until its replacement is in.

void CustomCameraViewController::switchCamera() {
  if (!captureSession || captureSession->inputs().empty()) return;
  // Changes between begin and commit take effect together, so the session does not run without a
  // camera between the removal and the addition. Every path below reaches the commit.
  captureSession->beginConfiguration();
  auto current = captureSession->inputs().front();
  const auto position = current->device()->position() == AVCaptureDevicePosition::back ? AVCaptureDevicePosition::front
                                                                                         : AVCaptureDevicePosition::back;
  auto camera = cameraWithPosition(position);
  std::optional<platform::MediaError> failure;
  auto input = camera ? platform::AVCaptureDeviceInput::make(camera, failure) : nullptr;
  // failure is read only when make was called and gave no input; a phone without a camera on that
  // side logs nothing.
  if (camera && !input) Log::warning("Error creating capture device input: " + failure->localizedDescription);
  if (input) {
    // The current input leaves first, so that canAddInput judges the new one against a session
    // without it. If the new one is refused, the old one goes back and neither newCamera nor the
    // stored side changes.
    captureSession->removeInput(current);
    if (captureSession->canAddInput(input)) {
      captureSession->addInput(input);
      // Zoom and focus act on newCamera, so it changes only once the input is in the session.
      newCamera = camera;
      Stored::isFrontCamera.set(position == AVCaptureDevicePosition::front);
    } else {
      captureSession->addInput(current);
    }
  }
  captureSession->commitConfiguration();
}

// Zoom, kept within what the device can do.

void CustomCameraViewController::applySliderZoom() { zoomTo(mZoomSlider->value()); }

void CustomCameraViewController::zoomInOneStep() {
  if (!newCamera) return;
  // The lower of the app's limit and the device's own. If that came to 5, a factor of 4.5 would go
  // to 5 and the next step would do nothing.
  const double limit = std::min(kPinchZoomLimit, newCamera->maxAvailableVideoZoomFactor());
  if (newCamera->videoZoomFactor() < limit) zoomTo(std::min(newCamera->videoZoomFactor() + 1, limit));
}

void CustomCameraViewController::zoomTo(double factor) {
  if (!newCamera) return;
  if (auto failure = newCamera->lockForConfiguration()) {
    Log::warning(failure->localizedDescription);
    return;
  }
  // std::clamp is undefined when the upper bound is below the lower, hence the inner max. On a
  // device that zooms from 1 to 6, a slider value of 10 gives 6, and 0.5 gives 1.
  const double low = std::max(1.0, newCamera->minAvailableVideoZoomFactor());
  newCamera->rampToVideoZoomFactor(std::clamp(factor, low, std::max(low, newCamera->maxAvailableVideoZoomFactor())), 1.0f);
  newCamera->unlockForConfiguration();
}

// Tap-to-focus.

void CustomCameraViewController::focusAtTouch(platform::CGPoint location) {
  if (!videoPreviewLayer) return;
  // One square serves every touch: it is made and joined to the preview layer at the first, then
  // only moved.
  if (focusSquare) {
    focusSquare->moveTo(location);
  } else {
    focusSquare = CameraFocusSquare::make(location);
    videoPreviewLayer->addSublayer(focusSquare->layer());
  }
  focusSquare->blink();
  // The square has blinked by now even if there is no camera or the lock fails. A failed lock
  // returns an error, which reads as true, and leaves nothing to unlock.
  if (!newCamera || newCamera->lockForConfiguration()) return;
  if (newCamera->isFocusPointOfInterestSupported()) {
    const auto bounds = cameraOverLayView->bounds();
    // The point is given as fractions of the view: a touch at (195, 422) in a view of 390 by 844
    // becomes (0.5, 0.5).
    newCamera->setFocusPointOfInterest({location.x / bounds.size.width, location.y / bounds.size.height});
    // Setting the point alone does not start focusing; setting the mode after it does.
    newCamera->setFocusMode(platform::AVCaptureFocusMode::autoFocus);
  }
  newCamera->unlockForConfiguration();
}

// Volume-button shutter.

void CustomCameraViewController::setUpVolumeButtonShutter() {
  volumeView = platform::MPVolumeView::make(platform::CGRect{});
  for (const auto& child : volumeView->subviews()) {
    if (auto button = std::dynamic_pointer_cast<platform::UIButton>(child)) {
      button->setImage(nullptr, platform::UIControlStateNormal);
      button->setEnabled(false);
      button->sizeToFit();
    }
  }
  // The observer may outlive the screen's use, so it holds the screen weakly and does nothing once
  // it is gone.
  std::weak_ptr<CustomCameraViewController> weak = sharedAs<CustomCameraViewController>();
  volumeToken_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::SystemVolumeDidChangeNotification, nullptr, [weak](const platform::Notification& notification) {
        if (auto self = weak.lock()) self->handleVolumeChange(notification);
      });
  const auto windows = platform::UIApplication::shared().windows();
  if (!windows.empty()) {
    windows.front()->addSubview(volumeView);
    windows.front()->sendSubviewToBack(*volumeView);
  }
  hiddenSystemVolumeSlider = volumeView->volumeSlider();
  // Starting from the middle leaves the volume room to move both ways, so either button can
  // produce a change.
  hiddenSystemVolumeSlider->setValue(0.5f);
}

void CustomCameraViewController::removeVolumeButtonShutter() {
  volumeToken_ = {};
  // There is no view to remove if setUpVolumeButtonShutter has not run.
  if (volumeView) volumeView->removeFromSuperview();
}

// May be told on any thread: only the user info is read here.
void CustomCameraViewController::handleVolumeChange(const platform::Notification& notification) {
  const auto& info = notification.userInfo;
  if (!info.is_object()) return;
  const auto reason = info.find("Reason");
  const auto sequence = info.find("SequenceNumber");
  // Only an explicit change with a whole sequence number goes further; other reasons, or missing
  // keys, are dropped.
  if (reason == info.end() || *reason != "ExplicitVolumeChange" || sequence == info.end() || !sequence->is_number_integer()) {
    return;
  }
  std::weak_ptr<CustomCameraViewController> weak = sharedAs<CustomCameraViewController>();
  // The number is copied into the task, so the notification need not live until the main loop runs
  // it.
  platform::RunLoop::main().post([weak, number = sequence->get<long long>()] {
    if (auto self = weak.lock()) self->handleVolumeButtonPress(number);
  });
}

void CustomCameraViewController::handleVolumeButtonPress(long long sequenceNumber) {
  // One press can be told more than once under the same number: 41, 41, 42 counts as two presses.
  if (!notificationSequenceNumbers.insert(sequenceNumber).second) return;
  Log::info("Volume btn pressed if already timer going then do nothing------------------------------------");
  // startCapture hides the shutter, so a second press during a capture stops here. With a
  // self-timer set, the volume buttons do not start a countdown.
  if (closed_ || mTakePictureButton->isHidden() || selectedImage || selfTimer.position() != 0) return;
  startCapture();
}

}  // namespace app
