/*
 * Takes a camera visit from the opener's settings to one photograph handed back. prepareCamera
 * comes before presentation; viewDidLoad then sets up the controls, and viewDidAppear checks
 * permission, builds the capture session and starts the preview. A capture returns through
 * didFinishProcessingPhoto, crosses to the main loop and lands in selectedImage, which the quality
 * check, unsentThings and usePhoto read. The closed_ flag set by close turns away photographs,
 * verdicts and delayed camera setup that arrive afterwards. Delayed blocks hold the screen weakly,
 * so a pending one doesn't keep it alive.
 */
#include "src/camera/custom_camera_view_controller.h"

#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/audio_session.h"
#include "src/base/alerts.h"
#include "src/base/session_store.h"
#include "src/camera/camera_access_alert.h"
#include "src/components/photo_source_sheet.h"
#include "src/components/screen_request.h"
#include "src/camera/mute.h"
#include "src/base/photo_file_utilities.h"

namespace app {

using platform::AVAuthorizationStatus;
using platform::AVCaptureDevice;
using platform::Log;
using platform::RunLoop;

void CustomCameraViewController::prepareCamera(std::shared_ptr<CustomCameraDelegate> delegate,
                                               const CameraOpening& opening) {
  // The member is a weak_ptr, so the screen doesn't keep its opener alive; each hand-over locks it
  // and skips the call when the opener has gone.
  customCameraDelegate = std::move(delegate);
  isFromCamera = opening.isFromCamera;
  isFromOptionalPhotos = opening.isFromOptionalPhotos;
}

void CustomCameraViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  wireActions();
  Mute::shared().setCheckInterval(0.5);
  setUpVolumeButtonShutter();
  countLabel1->setHidden(true);
  // The capture refers to the shared audio session itself, not to this screen, so the block
  // touches no member even if the screen has gone within the half second.
  RunLoop::main().postAfter(0.5, [&session = audioSession] {
    if (auto failure = session.setActive(true)) {
      Log::warning(failure->localizedDescription);
    }
  });
  selfTimer = SelfTimer(SelfTimer::storedPosition(Stored::cameraTimerValue.value()));
  showSelectedTimer();
  demoView->setHidden(true);
}

void CustomCameraViewController::viewDidAppear(bool animated) {
  platform::UIViewController::viewDidAppear(animated);
  captureSession = std::make_shared<platform::AVCaptureSession>();
  captureSession->sessionPreset = platform::AVCaptureSessionPreset1920x1080;
  if (!checkCameraPermission()) return;
  auto backCamera = AVCaptureDevice::defaultVideoDevice();
  if (!backCamera) {
    Log::warning("Unable to access back camera!");
    return;
  }
  std::optional<platform::MediaError> failure;
  auto input = platform::AVCaptureDeviceInput::make(backCamera, failure);
  if (!input) {
    Log::warning("Error Unable to initialize back camera:  " + failure->localizedDescription);
  } else {
    stillImageOutput = std::make_shared<platform::AVCapturePhotoOutput>();
    // Both are tested before either is added, so the session isn't left with an input but no
    // output. setupLivePreview must follow addInput, because it reads the session's first input.
    if (captureSession->canAddInput(input) && captureSession->canAddOutput(stillImageOutput)) {
      captureSession->addInput(input);
      captureSession->addOutput(stillImageOutput);
      setupLivePreview();
    }
  }
  std::weak_ptr<CustomCameraViewController> weak = sharedAs<CustomCameraViewController>();
  // The side is restored 0.2 s later, and the flash another 0.3 s after that, so a stored flash
  // lights about half a second after this point at the earliest.
  RunLoop::main().postAfter(0.2, [weak] {
    if (auto self = weak.lock(); self && !self->closed_) self->restoreCameraSide();
  });
}

void CustomCameraViewController::restoreCameraSide() {
  if (Stored::isFrontCamera.valueOr(false)) return switchCamera();
  std::weak_ptr<CustomCameraViewController> weak = sharedAs<CustomCameraViewController>();
  RunLoop::main().postAfter(0.3, [weak] {
    auto self = weak.lock();
    if (!self || self->closed_ || !Stored::isFlashOn.valueOr(false)) return;
    self->isFlashON = true;
    self->setTorch(true);
    self->flashBtn->setImage(platform::UIImage::named("Icon_ Flash_Fill"), platform::UIControlStateNormal);
  });
}

// True lets viewDidAppear go on. A false result comes with a way out: a first request for access
// closes the screen in a later turn of the main loop, and a refusal closes it through the alert's
// callback.
bool CustomCameraViewController::checkCameraPermission() {
  switch (AVCaptureDevice::authorizationStatus()) {
    case AVAuthorizationStatus::authorized:
    case AVAuthorizationStatus::restricted:
      return true;
    case AVAuthorizationStatus::notDetermined: {
      // The participant opens the camera again once access is granted. The camera leaves once its
      // appearance is over.
      AVCaptureDevice::requestAccess(nullptr);
      std::weak_ptr<CustomCameraViewController> weak = sharedAs<CustomCameraViewController>();
      RunLoop::main().post([weak] {
        if (auto self = weak.lock()) self->close();
      });
      return false;
    }
    case AVAuthorizationStatus::denied:
      break;
  }
  std::weak_ptr<CustomCameraViewController> weak = sharedAs<CustomCameraViewController>();
  showCameraAccessAlert([weak] {
    if (auto self = weak.lock()) self->close();
  });
  return false;
}

// Needs a session that already holds an input: front() on an empty list is undefined.
void CustomCameraViewController::setupLivePreview() {
  videoPreviewLayer = std::make_shared<platform::AVCaptureVideoPreviewLayer>(captureSession);
  videoPreviewLayer->videoGravity = platform::AVLayerVideoGravity::resizeAspectFill;
  videoPreviewLayer->videoOrientation = platform::AVCaptureVideoOrientation::portrait;
  videoPreviewLayer->frame = cameraOverLayView->bounds();
  cameraOverLayView->layer()->addSublayer(videoPreviewLayer);
  const auto& input = captureSession->inputs().front();
  if (input->device()->position() == platform::AVCaptureDevicePosition::back) {
    newCamera = input->device();
  }
  // Starting returns once the camera runs, which the stand-in does at once.
  captureSession->startRunning();
}

void CustomCameraViewController::takePicture() {
  // Stays visible until the photograph is shown or the capture fails; showCapturedPhoto and
  // resetAfterFailedCapture hide it again.
  disableFeatureViw->setHidden(false);
  startCapture();
}

void CustomCameraViewController::capturePhoto() {
  if (!Mute::shared().isMute()) playShutterSound();
  if (stillImageOutput) {
    stillImageOutput->capturePhoto(platform::AVCapturePhotoSettings{},
                                   std::weak_ptr<platform::AVCapturePhotoCaptureDelegate>(
                                       sharedAs<CustomCameraViewController>()));
  }
  turnFlashOffForNow();
}

void CustomCameraViewController::playShutterSound() {
  auto sound = platform::Bundle::main().path("camera_shutter", "mp3");
  if (!sound) return;
  auto& session = audioSession;
  // Each step runs only while no earlier one has failed, so the log names the first error and play
  // isn't reached with a missing player.
  std::optional<platform::MediaError> failure =
      session.setCategory(platform::AVAudioSessionCategoryPlayback, platform::AVAudioSessionModeDefault);
  if (!failure) failure = session.setActive(true);
  if (!failure) player = platform::AVAudioPlayer::make(*sound, platform::AVFileTypeMPEGLayer3, failure);
  if (failure) {
    Log::warning(failure->localizedDescription);
    return;
  }
  player->play();
}

void CustomCameraViewController::didFinishProcessingPhoto(platform::AVCapturePhotoOutput&,
                                                          const platform::AVCapturePhoto& photo,
                                                          const std::optional<platform::MediaError>&) {
  std::weak_ptr<CustomCameraViewController> weak = sharedAs<CustomCameraViewController>();
  // The photograph is copied into the block, since the reference needn't outlive this call. The
  // error argument isn't read: a failed capture shows itself when no image can be decoded.
  RunLoop::main().post([weak, photo] {
    if (auto self = weak.lock(); self && !self->closed_) self->showCapturedPhoto(photo);
  });
}

void CustomCameraViewController::showCapturedPhoto(const platform::AVCapturePhoto& photo) {
  const auto& data = photo.fileDataRepresentation();
  auto image = data ? platform::UIImage::fromData(*data) : nullptr;
  if (!image) {
    resetAfterFailedCapture();
    selectedImage.reset();
    return;
  }
  selectedImage = image;
  disableFeatureViw->setHidden(true);
  mPreviewImage->setImage(selectedImage);
  mPreviewView->setHidden(false);
  mPreviewUse->setHidden(false);
  setTorch(false);
  checkImageQuality();
}

std::vector<UnsentThing> CustomCameraViewController::unsentThings() const {
  // closed_ matters here because close leaves selectedImage in place: after a hand-over the
  // picture is still held but no longer counts as unsent.
  if (!selectedImage || closed_) return {};
  // The opener outlives the camera it presents; a camera left alone still names what it holds.
  if (auto opener = customCameraDelegate.lock()) return {opener->cameraPhotograph()};
  return {{"photograph"}};
}

void CustomCameraViewController::checkImageQuality() {
  // A check that fails says nothing: the rating only advises.
  requestForScreen<CustomCameraViewController, QualityVerdict>(
      sharedAs<CustomCameraViewController>(), ImageQualityService::start(*selectedImage), &ImageQualityService::decode,
      [](CustomCameraViewController& screen, QualityVerdict verdict) { screen.handleQualityReply(verdict); },
      [](CustomCameraViewController&, const RequestFailure&) {}, {.offlineTitle = std::nullopt});
}

void CustomCameraViewController::handleQualityReply(const QualityVerdict& verdict) {
  if (closed_) return;
  if (verdict.diagnostics) {
    standardDevLbl->setText((*verdict.diagnostics)[0]);
    imgBrightLbl->setText((*verdict.diagnostics)[1]);
    imgThreshHoldLbl->setText((*verdict.diagnostics)[2]);
  }
  if (verdict.alert) showAlert(*verdict.alert, "", "OK");
}

// Also serves as the first half of resetAfterFailedCapture. Clearing selectedImage makes
// unsentThings report nothing and usePhoto act as a cancel.
void CustomCameraViewController::retakePhoto() {
  mTakePictureButton->setTitle("Take Picture", platform::UIControlStateNormal);
  mPreviewView->setHidden(true);
  mTakePictureButton->setHidden(false);
  resetCountdown();
  countLabel1->setText(std::to_string(selfTimer.count()));
  countLabel1->setHidden(true);
  selectedImage.reset();
  timerSelectionBtn->setEnabled(true);
}

// A successful capture lifts disableFeatureViw in showCapturedPhoto; a failed one doesn't get that
// far, so it is lifted here after the ordinary retake steps.
void CustomCameraViewController::resetAfterFailedCapture() {
  retakePhoto();
  mPreviewUse->setHidden(true);
  disableFeatureViw->setHidden(true);
}

// Three outcomes: without a photograph the opener is told of a cancel; with isFromCamera set and
// isFromOptionalPhotos clear, the participant first picks a destination and the screen stays open;
// otherwise, for instance with both flags set, the picture is delivered at once and the screen
// closes.
void CustomCameraViewController::usePhoto() {
  if (!selectedImage) {
    if (auto delegate = customCameraDelegate.lock()) delegate->didCancelPickingImage();
    return close();
  }
  if (isFromCamera && !isFromOptionalPhotos) return showUseOptions();
  if (auto delegate = customCameraDelegate.lock()) delegate->didFinishPickingImage(selectedImage);
  close();
}

void CustomCameraViewController::showUseOptions() {
  std::weak_ptr<CustomCameraViewController> weak = sharedAs<CustomCameraViewController>();
  // Each pair is the caption shown and the word the delegate receives: choosing the diary entry
  // passes "Diary".
  const std::pair<const char*, const char*> destinations[] = {
      {"Keep (Save to Gallery)", "Gallery"}, {"Keep and attach to My Diary", "Diary"}, {"Keep and start adverse event.", "Adverse"}};
  std::vector<AlertChoice> choices;
  for (const auto& [entry, word] : destinations) {
    choices.push_back({entry, [weak, word = std::string(word)] {
                         auto self = weak.lock();
                         // The choice comes later, when the screen may have gone or the photograph
                         // been cleared by a retake; then nothing is delivered. If only the opener
                         // has gone, the screen still closes.
                         if (!self || !self->selectedImage) return;
                         if (auto delegate = self->customCameraDelegate.lock()) {
                           delegate->didFinishPickingImageCamera(fixedOrientation(self->selectedImage), word);
                         }
                         self->close();
                       }});
  }
  presentSelectOptionSheet(*this, std::move(choices));
}

void CustomCameraViewController::cancelCamera() {
  if (auto delegate = customCameraDelegate.lock()) delegate->didCancelPickingImage();
  timerSelectionBtn->setEnabled(true);
  close();
}

// Every way out: nothing the participant left behind may still take or send a photograph, light
// the torch or listen to the volume buttons.
void CustomCameraViewController::close() {
  // Set first, so that blocks already queued, such as the one that shows a photograph, find it and
  // stop.
  closed_ = true;
  stopCountdown();
  turnFlashOffForNow();
  if (captureSession) captureSession->stopRunning();
  removeVolumeButtonShutter();
  dismiss(true);
}

}  // namespace app
