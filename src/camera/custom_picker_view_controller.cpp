/*
 * Runs the system picker in batches: presenting it empties capturedImages, didFinishPickingMedia
 * adds each picture, and the batch is shown once the picker has been dismissed. Whether
 * cameraTimer is valid decides when a batch ends: with no running timer the first picture closes
 * the picker, while a running interval lets pictures gather until stopTakingPicturesAtIntervals.
 * The overlay's buttons and the timers drive the same imagePickerController, so the capture
 * buttons are disabled while a timer runs. Bar items, timers and callbacks hold the screen weakly,
 * because the screen itself owns the items and the timer.
 */
#include "src/camera/custom_picker_view_controller.h"

#include <algorithm>

#include "platform/foundation/run_loop.h"
#include "platform/media/capture_device.h"
#include "src/camera/camera_access_alert.h"

namespace app {

using platform::CGRect;
using platform::UIBarButtonItem;
using Source = platform::UIImagePickerControllerSourceType;

void CustomPickerViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(platform::UIColor::white());
  setView(root);
  imageView = std::make_shared<platform::UIImageView>(CGRect{0, 90, 390, 660});
  imageView->setContentMode(platform::UIViewContentMode::scaleAspectFit);
  imageView->setAccessibilityIdentifier("imageView");
  root->addSubview(imageView);
  toolbar = std::make_shared<platform::UIToolbar>(CGRect{0, 780, 390, 64});
  toolbar->setAccessibilityIdentifier("toolbar");
  root->addSubview(toolbar);

  // Kept out of the root view: showImagePicker hands the overlay to the picker, which shows it
  // over the camera.
  overlayView = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  overlayView->setBackgroundColor(platform::UIColor::clear());
  overlayToolbar = std::make_shared<platform::UIToolbar>(CGRect{0, 780, 390, 64});
  overlayToolbar->setAccessibilityIdentifier("overlayToolbar");
  overlayView->addSubview(overlayToolbar);
}

// The scene wires each bar item to its action, holding the screen weakly.
void CustomPickerViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  std::weak_ptr<CustomPickerViewController> weak = sharedAs<CustomPickerViewController>();
  auto item = [weak](const char* title, void (CustomPickerViewController::*action)()) {
    return std::make_shared<UIBarButtonItem>(std::string(title), UIBarButtonItem::Style::plain,
                                             [weak, action](UIBarButtonItem&) {
                                               if (auto self = weak.lock()) ((*self).*action)();
                                             });
  };
  cameraButton = item("Camera", &CustomPickerViewController::showImagePickerForCamera);
  photoLibraryButton = item("Photos", &CustomPickerViewController::showImagePickerForPhotoPicker);
  takePictureButton = item("Snap", &CustomPickerViewController::takePhoto);
  delayedPhotoButton = item("Delayed", &CustomPickerViewController::delayedTakePhoto);
  startStopButton = item("Start", &CustomPickerViewController::startTakingPicturesAtIntervals);
  doneButton = item("Done", &CustomPickerViewController::done);
  overlayToolbar->setItems({takePictureButton, delayedPhotoButton, startStopButton, doneButton});

  imagePickerController->modalPresentationStyle = platform::UIModalPresentationStyle::currentContext;
  imagePickerController->delegate = weak;
  std::vector<std::shared_ptr<UIBarButtonItem>> items{cameraButton, photoLibraryButton};
  // std::remove moves the kept items forward and erase cuts off the tail, so without a camera only
  // the Photos item is left.
  if (!platform::UIImagePickerController::isSourceTypeAvailable(Source::camera)) {
    items.erase(std::remove(items.begin(), items.end(), cameraButton), items.end());
  }
  toolbar->setItems(std::move(items));
}

void CustomPickerViewController::showImagePickerForCamera() { showCameraAfterAuthorization(cameraButton); }

void CustomPickerViewController::showImagePickerForPhotoPicker() {
  showImagePicker(Source::photoLibrary, photoLibraryButton);
}

void CustomPickerViewController::showCameraAfterAuthorization(const std::shared_ptr<UIBarButtonItem>& button) {
  using platform::AVAuthorizationStatus;
  std::weak_ptr<CustomPickerViewController> weak = sharedAs<CustomPickerViewController>();
  switch (platform::AVCaptureDevice::authorizationStatus()) {
    case AVAuthorizationStatus::notDetermined:
      platform::AVCaptureDevice::requestAccess([weak, button](bool granted) {
        if (!granted) return;
        // The access callback may arrive off the main thread, so the picker is presented from the
        // main loop.
        platform::RunLoop::main().post([weak, button] {
          if (auto self = weak.lock()) self->showImagePicker(Source::camera, button);
        });
      });
      return;
    case AVAuthorizationStatus::denied:
      showCameraAccessAlert(nullptr);
      return;
    default:
      showImagePicker(Source::camera, button);
  }
}

void CustomPickerViewController::showImagePicker(Source sourceType, const std::shared_ptr<UIBarButtonItem>& button) {
  if (imageView->isAnimating()) imageView->stopAnimating();
  // Starts a new batch, so pictures left from an earlier round don't get mixed in.
  capturedImages.clear();
  imagePickerController->setSourceType(sourceType);
  const bool camera = sourceType == Source::camera;
  imagePickerController->modalPresentationStyle =
      camera ? platform::UIModalPresentationStyle::fullScreen : platform::UIModalPresentationStyle::popover;
  imagePickerController->popoverBarButtonItem = button;
  // In UIKit the camera controls and overlay may be set only with the camera as source, so
  // setSourceType comes first and a library visit skips them.
  if (camera) {
    imagePickerController->showsCameraControls = false;
    if (overlayView) overlayView->setFrame(imagePickerController->view()->frame());
    imagePickerController->setCameraOverlayView(overlayView);
  }
  present(imagePickerController, true);
}

// With no timer running, the picture this takes ends the batch at once in didFinishPickingMedia.
void CustomPickerViewController::takePhoto() { imagePickerController->takePicture(); }

// An interval run passes false for includingStartStop, since the Stop button has to stay usable; a
// delayed shot passes true and locks all four buttons until it is taken.
void CustomPickerViewController::setCaptureButtonsEnabled(bool enabled, bool includingStartStop) {
  for (const auto& button : {doneButton, takePictureButton, delayedPhotoButton}) button->isEnabled = enabled;
  if (includingStartStop) startStopButton->isEnabled = enabled;
  // isEnabled is a plain field, so the items are set again for the toolbar to take up the change.
  // Both callers of setStartStop run it before this method, which carries a new title along.
  overlayToolbar->setItems(overlayToolbar->items());
}

void CustomPickerViewController::delayedTakePhoto() {
  setCaptureButtonsEnabled(false, true);
  std::weak_ptr<CustomPickerViewController> weak = sharedAs<CustomPickerViewController>();
  // Fires once after 5 s. The timer is then spent, so didFinishPickingMedia treats the picture as
  // the last of its batch.
  cameraTimer = platform::Timer::scheduledTimer(kCaptureDelay, false, [weak](platform::Timer&) {
    auto self = weak.lock();
    if (!self) return;
    self->imagePickerController->takePicture();
    self->setCaptureButtonsEnabled(true, true);
  });
}

void CustomPickerViewController::setStartStop(const char* title, void (CustomPickerViewController::*action)()) {
  std::weak_ptr<CustomPickerViewController> weak = sharedAs<CustomPickerViewController>();
  startStopButton->title = title;
  startStopButton->action = [weak, action](UIBarButtonItem&) {
    if (auto self = weak.lock()) ((*self).*action)();
  };
}

void CustomPickerViewController::startTakingPicturesAtIntervals() {
  setStartStop("Stop", &CustomPickerViewController::stopTakingPicturesAtIntervals);
  setCaptureButtonsEnabled(false, false);
  std::weak_ptr<CustomPickerViewController> weak = sharedAs<CustomPickerViewController>();
  // The first picture comes after 5 s, not at once: a run of 15 s asks for three.
  cameraTimer = platform::Timer::scheduledTimer(kCaptureDelay, true, [weak](platform::Timer&) {
    if (auto self = weak.lock()) self->imagePickerController->takePicture();
  });
}

void CustomPickerViewController::stopTakingPicturesAtIntervals() {
  if (cameraTimer) cameraTimer->invalidate();
  finishAndShowCapturedImages();
  setStartStop("Start", &CustomPickerViewController::startTakingPicturesAtIntervals);
  setCaptureButtonsEnabled(true, false);
}

void CustomPickerViewController::done() {
  if (cameraTimerIsValid()) cameraTimer->invalidate();
  finishAndShowCapturedImages();
}

void CustomPickerViewController::didFinishPickingMedia(platform::UIImagePickerController&,
                                                       const platform::UIImagePickerMediaInfo& info) {
  // A result without an image adds nothing but still ends the batch when no timer is running.
  if (info.originalImage) capturedImages.push_back(info.originalImage);
  if (!cameraTimerIsValid()) finishAndShowCapturedImages();
}

void CustomPickerViewController::imagePickerControllerDidCancel(platform::UIImagePickerController&) { dismiss(true); }

void CustomPickerViewController::finishAndShowCapturedImages() {
  std::weak_ptr<CustomPickerViewController> weak = sharedAs<CustomPickerViewController>();
  // Shown from the completion, so the image view changes only after the picker has been dismissed.
  dismiss(true, [weak] {
    if (auto self = weak.lock()) self->showCapturedImages();
  });
}

void CustomPickerViewController::showCapturedImages() {
  // An empty batch leaves the image view as it was.
  if (capturedImages.empty()) return;
  if (capturedImages.size() == 1) {
    imageView->setImage(capturedImages.front());
  } else {
    imageView->animationImages = capturedImages;
    // As in UIKit, the duration covers the whole cycle, so three pictures get about 1.67 s each; a
    // repeat count of 0 means endless.
    imageView->animationDuration = kCaptureDelay;
    imageView->animationRepeatCount = 0;
    imageView->startAnimating();
  }
  capturedImages.clear();
}

std::vector<UnsentThing> CustomPickerViewController::unsentThings() const {
  // After showCapturedImages the pictures live only in the image view, so both places count.
  // imageView is null before loadView.
  const bool shown = imageView && (imageView->image() || !imageView->animationImages.empty());
  if (capturedImages.empty() && !shown) return {};
  return {{"photographs", std::nullopt, SendOutcome::notSaved, true}};
}

}  // namespace app
