#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/timer.h"
#include "platform/media/audio_player.h"
#include "platform/media/audio_session.h"
#include "platform/media/capture_session.h"
#include "platform/media/photo_output.h"
#include "platform/media/preview_layer.h"
#include "platform/media/volume_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/slider.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/stack_view.h"
#include "platform/ui/view_controller.h"
#include "src/camera/camera_focus_square.h"
#include "src/base/camera_opening.h"
#include "src/base/custom_camera_delegate.h"
#include "src/network/image_quality_service.h"
#include "src/camera/self_timer.h"
#include "src/base/unsent_words.h"

namespace app {

// The app's full-screen camera: the live picture, a photograph at once or after the self-timer,
// a shutter sound unless the ringer is silent, the photograph on preview with retake and use,
// rated by the image-quality service meanwhile, and handed to the opener through
// `customCameraDelegate`. Scene "CustomCameraViewController" of the storyboard "Main".
class CustomCameraViewController : public platform::UIViewController,
                                   public platform::AVCapturePhotoCaptureDelegate,
                                   public CustomCameraTarget,
                                   public HoldsParticipantWords {
 public:
  void prepareCamera(std::shared_ptr<CustomCameraDelegate> delegate, const CameraOpening& opening) override;
  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  // Actions.
  void takePicture();
  void retakeAction() { retakePhoto(); }
  void useAction() { usePhoto(); }
  void cancelAction() { cancelCamera(); }
  void switchCameraAction() { switchCamera(); }
  void zoomChanged() { applySliderZoom(); }
  void pinchRecognized() { zoomInOneStep(); }
  void openCloseOption() { toggleTimerOptions(); }
  void disableTimerAction() { selectTimer(0); }
  void threeSecTimerAction() { selectTimer(1); }
  void tenSecTimerAction() { selectTimer(2); }
  void flashToggleAction() { toggleFlash(); }
  void focusAtTouch(platform::CGPoint location);
  void didFinishProcessingPhoto(platform::AVCapturePhotoOutput& output, const platform::AVCapturePhoto& photo,
                                const std::optional<platform::MediaError>& error) override;
  // The photograph on preview, until it is used or retaken.
  std::vector<UnsentThing> unsentThings() const override;

  // Outlets.
  std::shared_ptr<platform::UIView> cameraOverLayView;
  std::shared_ptr<platform::UIView> mPreviewView;
  std::shared_ptr<platform::UIImageView> mPreviewImage;
  std::shared_ptr<platform::UIButton> mPreviewRetake;
  std::shared_ptr<platform::UIButton> mPreviewUse;
  std::shared_ptr<platform::UIButton> mTakePictureButton;
  std::shared_ptr<platform::UIImageView> timer_off_image;
  std::shared_ptr<platform::UIImageView> timer_three_seconds_image;
  std::shared_ptr<platform::UIImageView> timer_ten_seconds_image;
  std::shared_ptr<platform::UIButton> timerSelectionBtn;
  std::shared_ptr<platform::UIButton> flashBtn;
  std::shared_ptr<platform::UIButton> switchCameraBtn;
  std::shared_ptr<platform::UIButton> closeBtn;
  std::shared_ptr<platform::UIView> demoView;
  std::shared_ptr<platform::UILabel> standardDevLbl;
  std::shared_ptr<platform::UILabel> imgBrightLbl;
  std::shared_ptr<platform::UILabel> imgThreshHoldLbl;
  std::shared_ptr<platform::UIImageView> mSelectedTimerImage;
  std::shared_ptr<platform::UIStackView> mTimerOptionsStackView;
  std::shared_ptr<platform::UILabel> countLabel1;
  std::shared_ptr<platform::UIView> disableFeatureViw;
  std::shared_ptr<platform::UISlider> mZoomSlider;

  // Set by the opener before presenting; the opener outlives the camera it presents.
  std::weak_ptr<CustomCameraDelegate> customCameraDelegate;
  bool isFromCamera = false;
  bool isFromOptionalPhotos = false;

  // State.
  std::shared_ptr<platform::UIImage> selectedImage;
  std::shared_ptr<platform::AVCaptureDevice> newCamera;
  std::shared_ptr<CameraFocusSquare> focusSquare;
  bool isFlashON = false;
  SelfTimer selfTimer;
  std::shared_ptr<platform::AVCaptureSession> captureSession;
  std::shared_ptr<platform::AVCapturePhotoOutput> stillImageOutput;
  std::shared_ptr<platform::AVCaptureVideoPreviewLayer> videoPreviewLayer;
  std::shared_ptr<platform::Timer> timer;
  std::shared_ptr<platform::AVAudioPlayer> player;
  // The shared audio session, activated half a second after the view loads.
  platform::AVAudioSession& audioSession = platform::AVAudioSession::sharedInstance();
  std::shared_ptr<platform::MPVolumeView> volumeView;
  std::shared_ptr<platform::UISlider> hiddenSystemVolumeSlider;
  std::set<long long> notificationSequenceNumbers;

  // The largest zoom a pinch reaches.
  static constexpr double kPinchZoomLimit = 5;

 private:
  // Capture and hand-over (custom_camera_view_controller.cpp).
  bool checkCameraPermission();
  void setupLivePreview();
  void restoreCameraSide();
  void capturePhoto();
  void playShutterSound();
  void showCapturedPhoto(const platform::AVCapturePhoto& photo);
  void checkImageQuality();
  void handleQualityReply(const QualityVerdict& verdict);
  void retakePhoto();
  void resetAfterFailedCapture();
  void usePhoto();
  void showUseOptions();
  void cancelCamera();
  void close();

  // Controls (custom_camera_controls.cpp).
  void setUpVolumeButtonShutter();
  void handleVolumeChange(const platform::Notification& notification);
  void handleVolumeButtonPress(long long sequenceNumber);
  void removeVolumeButtonShutter();
  void switchCamera();
  void applySliderZoom();
  void zoomInOneStep();
  void zoomTo(double factor);
  void startCapture();
  void countdownTick();
  void stopCountdown();
  void toggleTimerOptions();
  void resetTimerOptionImages();
  void selectTimer(int position);
  void showSelectedTimer();
  void resetCountdown();
  void toggleFlash();
  void setTorch(bool on);
  void turnFlashOffForNow();

  // Layout (custom_camera_layout.cpp).
  void wireActions();

  // The captions the participant taps to choose a self-timer option.
  std::shared_ptr<platform::UIButton> timerOffBtn_;
  std::shared_ptr<platform::UIButton> timerThreeBtn_;
  std::shared_ptr<platform::UIButton> timerTenBtn_;

  platform::NotificationCenter::Token volumeToken_;
  // Set once the camera starts closing: a photograph or reply that arrives later is dropped.
  bool closed_ = false;
};

}  // namespace app
