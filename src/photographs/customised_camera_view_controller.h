#pragma once

#include <vector>

#include <memory>

#include "platform/media/capture_device.h"
#include "platform/media/capture_session.h"
#include "platform/media/photo_output.h"
#include "platform/media/preview_layer.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/gestures/gesture_recognizer.h"
#include "platform/ui/view_controller.h"
#include "src/base/unsent_words.h"

namespace app {

// A bare full-screen camera: live preview of the back camera, a capture button, and swipes for the
// rest (up switches camera, right zooms in a step, left zooms out). The photograph stays in
// `stillImage`.
class CustomisedCameraViewController : public platform::UIViewController,
                                       public platform::AVCapturePhotoCaptureDelegate,
                                       public HoldsParticipantWords {
 public:
  static constexpr double kMaximumZoom = 5;

  void loadView() override;
  void viewDidLoad() override;
  // The photograph taken: it stays here, sent nowhere.
  std::vector<UnsentThing> unsentThings() const override;

  void capture();
  void zoomIn();
  void zoomOut();
  void toggleCamera();

  void didFinishProcessingPhoto(platform::AVCapturePhotoOutput& output, const platform::AVCapturePhoto& photo,
                                const std::optional<platform::MediaError>& error) override;

  std::shared_ptr<platform::UISwipeGestureRecognizer> toggleCameraGestureRecognizer;
  std::shared_ptr<platform::AVCapturePhotoOutput> stillImageOutput;
  std::shared_ptr<platform::UIImage> stillImage;
  std::shared_ptr<platform::AVCaptureSession> captureSession = std::make_shared<platform::AVCaptureSession>();
  std::shared_ptr<platform::AVCaptureDevice> backFacingCamera;
  std::shared_ptr<platform::AVCaptureDevice> frontFacingCamera;
  std::shared_ptr<platform::AVCaptureDevice> currentDevice;
  std::shared_ptr<platform::AVCaptureVideoPreviewLayer> cameraPreviewLayer;
  std::shared_ptr<platform::UISwipeGestureRecognizer> zoomInGestureRecognizer;
  std::shared_ptr<platform::UISwipeGestureRecognizer> zoomOutGestureRecognizer;
  std::shared_ptr<platform::UIButton> cameraButton;

 private:
  void configureSession();
  // Ramps the current camera to `factor`, kept within the device's own range.
  void rampZoom(double factor);
};

}  // namespace app
