/*
 * Runs a full-screen camera on a capture session: preview, one capture button, and swipes for
 * switching camera and zooming. viewDidLoad() wires the button and then configureSession() looks
 * up the cameras, connects input, output and preview, and starts the session. Later actions depend
 * on what that set-up left behind: zooming works on currentDevice, and capturing needs
 * stillImageOutput. A capture finishes asynchronously in didFinishProcessingPhoto(), which keeps
 * the decoded picture in stillImage, where unsentThings() looks for it.
 */
#include "src/photographs/customised_camera_view_controller.h"

#include <algorithm>

#include "platform/foundation/log.h"
#include "src/base/scene_views.h"

namespace app {

using platform::CGRect;

void CustomisedCameraViewController::loadView() {
  auto root = std::make_shared<platform::UIView>(CGRect{0, 0, 390, 844});
  root->setBackgroundColor(platform::UIColor::black());
  setView(root);
  cameraButton = makeButton(CGRect{145, 740, 100, 64}, "Capture", "cameraButton");
  cameraButton->setBackgroundColor(platform::UIColor(0, 0, 0, 0.6));
  cameraButton->layer()->cornerRadius = 32;
  root->addSubview(cameraButton);
}

void CustomisedCameraViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  cameraButton->addTarget(sharedAs<CustomisedCameraViewController>(), &CustomisedCameraViewController::capture,
                          platform::UIControlEventTouchUpInside);
  configureSession();
}

// Each early return leaves stillImageOutput null, so the capture button stays visible but
// capture() does nothing. The swipes are installed last and therefore exist only when a back
// camera and its input were available.
void CustomisedCameraViewController::configureSession() {
  captureSession->sessionPreset = platform::AVCaptureSessionPresetPhoto;
  // The loop does not stop at the first match, so with several cameras on one side the last one
  // listed is kept.
  for (const auto& device : platform::AVCaptureDevice::devices()) {
    if (device->position() == platform::AVCaptureDevicePosition::back) backFacingCamera = device;
    if (device->position() == platform::AVCaptureDevicePosition::front) frontFacingCamera = device;
  }
  currentDevice = backFacingCamera;
  if (!currentDevice) return;
  std::optional<platform::MediaError> error;
  auto input = platform::AVCaptureDeviceInput::make(currentDevice, error);
  if (!input) return;
  stillImageOutput = std::make_shared<platform::AVCapturePhotoOutput>();
  captureSession->addInput(input);
  captureSession->addOutput(stillImageOutput);
  cameraPreviewLayer = std::make_shared<platform::AVCaptureVideoPreviewLayer>(captureSession);
  view()->layer()->addSublayer(cameraPreviewLayer);
  cameraPreviewLayer->videoGravity = platform::AVLayerVideoGravity::resizeAspectFill;
  cameraPreviewLayer->frame = view()->layer()->frame;
  // The preview layer was added after the button and covers the whole view, so the button has to
  // be brought back on top to stay visible.
  view()->bringSubviewToFront(*cameraButton);
  captureSession->startRunning();
  // The controller keeps the recognizers in its own members. A strong pointer inside their
  // handlers would make a cycle and keep the controller alive, so they hold a weak one and do
  // nothing once it is gone.
  std::weak_ptr<CustomisedCameraViewController> weak = sharedAs<CustomisedCameraViewController>();
  auto swipe = [&](unsigned direction, void (CustomisedCameraViewController::*action)()) {
    auto recognizer =
        std::make_shared<platform::UISwipeGestureRecognizer>([weak, action](platform::UIGestureRecognizer&) {
          if (auto self = weak.lock()) ((*self).*action)();
        });
    recognizer->direction = direction;
    view()->addGestureRecognizer(recognizer);
    return recognizer;
  };
  toggleCameraGestureRecognizer =
      swipe(platform::UISwipeGestureRecognizerDirectionUp, &CustomisedCameraViewController::toggleCamera);
  zoomInGestureRecognizer =
      swipe(platform::UISwipeGestureRecognizerDirectionRight, &CustomisedCameraViewController::zoomIn);
  zoomOutGestureRecognizer =
      swipe(platform::UISwipeGestureRecognizerDirectionLeft, &CustomisedCameraViewController::zoomOut);
}

// Callers check currentDevice first, because it is dereferenced here without a test.
void CustomisedCameraViewController::rampZoom(double factor) {
  const double lowest = currentDevice->minAvailableVideoZoomFactor();
  // std::clamp needs its lower bound not to exceed the upper one, which the max guarantees. A
  // request for 4 on a camera that reaches 3 ramps to 3.
  const double highest = std::max(lowest, currentDevice->maxAvailableVideoZoomFactor());
  // The zoom may be changed only while the configuration lock is held. A returned error means the
  // lock was not obtained, so there is nothing to unlock on that path.
  if (auto error = currentDevice->lockForConfiguration()) {
    platform::Log::warning("Zoom: " + error->localizedDescription);
    return;
  }
  currentDevice->rampToVideoZoomFactor(std::clamp(factor, lowest, highest), 1.0f);
  currentDevice->unlockForConfiguration();
}

void CustomisedCameraViewController::zoomIn() {
  if (!currentDevice) return;
  const double zoom = currentDevice->videoZoomFactor();
  // Steps by one and stops at the limit: from 4.5 the target is min(5.5, 5) = 5, and at 5 nothing
  // is ramped.
  if (zoom < kMaximumZoom) rampZoom(std::min(zoom + 1, kMaximumZoom));
}

void CustomisedCameraViewController::zoomOut() {
  if (!currentDevice) return;
  const double zoom = currentDevice->videoZoomFactor();
  // The mirror of zoomIn(), with 1 as the floor: from 1.4 the target is max(0.4, 1) = 1.
  if (zoom > 1) rampZoom(std::max(zoom - 1, 1.0));
}

void CustomisedCameraViewController::toggleCamera() {
  // The input changes are grouped between begin and commit, so the running session takes them as
  // one change. The commit is reached on every path below, including when there is no camera to
  // switch to.
  captureSession->beginConfiguration();
  // Without a current device this is false, so the back camera becomes the target.
  const bool atBack = currentDevice && currentDevice->position() == platform::AVCaptureDevicePosition::back;
  const auto target = atBack ? frontFacingCamera : backFacingCamera;
  if (target) {
    // A copy of the list is walked, so removing inputs from the session cannot disturb the
    // iteration. The old input goes first because the session has to release one camera before it
    // takes the other.
    const auto inputs = captureSession->inputs();
    for (const auto& input : inputs) captureSession->removeInput(input);
    std::optional<platform::MediaError> error;
    if (auto input = platform::AVCaptureDeviceInput::make(target, error)) {
      if (captureSession->canAddInput(input)) captureSession->addInput(input);
      currentDevice = target;
    } else if (error) {
      platform::Log::warning("Camera switch: " + error->localizedDescription);
    }
  }
  captureSession->commitConfiguration();
}

void CustomisedCameraViewController::capture() {
  // Without a photo output the set-up did not finish: there is nothing to capture with.
  if (!stillImageOutput) return;
  platform::AVCapturePhotoSettings settings;
  settings.codec = platform::AVVideoCodecTypeJPEG;
  // The controller passes itself as the delegate, and the picture comes back through
  // didFinishProcessingPhoto() rather than from this call.
  stillImageOutput->capturePhoto(settings, std::static_pointer_cast<platform::AVCapturePhotoCaptureDelegate>(
                                               sharedAs<CustomisedCameraViewController>()));
}

void CustomisedCameraViewController::didFinishProcessingPhoto(platform::AVCapturePhotoOutput&,
                                                              const platform::AVCapturePhoto& photo,
                                                              const std::optional<platform::MediaError>& error) {
  // A failed capture, or data that does not decode, leaves the earlier picture in stillImage
  // untouched.
  if (error) return;
  if (const auto& data = photo.fileDataRepresentation()) {
    if (auto image = platform::UIImage::fromData(*data)) stillImage = image;
  }
}

// Reports at most one entry, since a new picture replaces the previous one in stillImage.
std::vector<UnsentThing> CustomisedCameraViewController::unsentThings() const {
  if (!stillImage) return {};
  return {{"photograph"}};
}

}  // namespace app
