// The camera's controls: self-timer choice, flash, camera switch, zoom, focus and the volume
// buttons, with their stored settings.

#include <gtest/gtest.h>

#include "platform/foundation/user_defaults.h"
#include "platform/media/volume_view.h"
#include "platform/ui/gestures/gesture_recognizer.h"
#include "src/base/session_store.h"
#include "tests/src/camera/camera_screen_test.h"

namespace app {
namespace {

using platform::AVCaptureDevice;
using platform::AVCaptureDevicePosition;
using platform::CameraFeed;
using platform::UserDefaults;

std::string flashIcon(const CustomCameraViewController& camera) {
  auto image = camera.flashBtn->currentImage();
  return image && image->name() ? *image->name() : "(none)";
}

TEST_F(CameraScreenTest, StoredTimerChoiceSetsTheStartingPosition) {
  struct Case {
    std::optional<platform::PropertyValue> stored;
    int position;
    const char* icon;
    std::string count;
  };
  const Case cases[] = {{std::nullopt, 1, "ic_three_seconds", "3"},
                        {platform::PropertyValue(0), 0, "ic_timer_off", ""},
                        {platform::PropertyValue(7), 2, "ic_ten_seconds", "10"},
                        {platform::PropertyValue("ten"), 1, "ic_three_seconds", "3"}};
  for (const Case& c : cases) {
    if (c.stored) {
      UserDefaults::standard().set(*c.stored, SessionKey::cameraTimerValue);
    } else {
      UserDefaults::standard().removeObject(SessionKey::cameraTimerValue);
    }
    openCamera();
    EXPECT_EQ(camera->selfTimer.position(), c.position) << c.icon;
    EXPECT_EQ(camera->mSelectedTimerImage->image()->name(), c.icon);
    EXPECT_EQ(camera->countLabel1->text().value_or(""), c.count) << c.icon;
    camera->cancelAction();
    wait(1);
  }
}

TEST_F(CameraScreenTest, ChoosingATimerOptionIsStoredAndTheTenSecondsCountDown) {
  openCamera();
  tap("#timerSelectionBtn");
  EXPECT_FALSE(camera->mTimerOptionsStackView->isHidden());
  EXPECT_EQ(camera->timer_three_seconds_image->tintColor(), platform::UIColor::yellow());
  EXPECT_EQ(camera->timer_off_image->tintColor(), platform::UIColor::white());
  tap("10s");
  EXPECT_TRUE(camera->mTimerOptionsStackView->isHidden());
  EXPECT_EQ(UserDefaults::standard().integerForKey(SessionKey::cameraTimerValue), 2);
  tap("Take Picture");
  wait(9);
  EXPECT_EQ(camera->countLabel1->text(), "1");
  EXPECT_EQ(CameraFeed::shared().photoCount(), 0);
  wait(1);
  EXPECT_EQ(CameraFeed::shared().photoCount(), 1);
}

TEST_F(CameraScreenTest, FlashLightsTheTorchAndIsRememberedForTheNextOpening) {
  openCamera();
  auto back = AVCaptureDevice::defaultVideoDevice();
  tap("#flashBtn");
  EXPECT_EQ(back->torchMode(), platform::AVCaptureTorchMode::on);
  EXPECT_EQ(flashIcon(*camera), "Icon_ Flash_Fill");
  EXPECT_TRUE(UserDefaults::standard().boolForKey(SessionKey::isFlashOnKey));
  EXPECT_FALSE(back->isLockedForConfiguration());

  // After the photograph the torch is off for now, the stored choice kept.
  takePhotoAtOnce();
  EXPECT_EQ(back->torchMode(), platform::AVCaptureTorchMode::off);
  EXPECT_EQ(flashIcon(*camera), "Icon_ Flash");
  EXPECT_TRUE(UserDefaults::standard().boolForKey(SessionKey::isFlashOnKey));
  // The photograph's preview covers the camera's Close: the participant retakes first.
  tap("Retake");
  tap("Close");
  wait(1);

  openCamera();
  wait(0.49);
  EXPECT_EQ(back->torchMode(), platform::AVCaptureTorchMode::off);
  wait(0.02);
  EXPECT_EQ(back->torchMode(), platform::AVCaptureTorchMode::on);
  EXPECT_TRUE(camera->isFlashON);
  tap("Close");
  wait(1);
  EXPECT_EQ(back->torchMode(), platform::AVCaptureTorchMode::off) << "closing puts the torch out";
}

TEST_F(CameraScreenTest, FlashDoesNothingOnTheFrontCamera) {
  UserDefaults::standard().set(true, SessionKey::isFrontCameraKey);
  UserDefaults::standard().set(true, SessionKey::isFlashOnKey);
  openCamera();
  wait(1);
  EXPECT_EQ(camera->captureSession->inputs().front()->device()->position(), AVCaptureDevicePosition::front);
  EXPECT_FALSE(camera->isFlashON) << "the stored flash is not restored on the front camera";
  tap("#flashBtn");
  EXPECT_FALSE(camera->isFlashON);
  EXPECT_EQ(flashIcon(*camera), "Icon_ Flash");
}

TEST_F(CameraScreenTest, SwitchingKeepsTheWorkingCameraWhenTheOtherFails) {
  AVCaptureDevice::installDevices({std::make_shared<AVCaptureDevice>(AVCaptureDevice::Description{}),
                                   std::make_shared<AVCaptureDevice>(AVCaptureDevice::Description{
                                       .position = AVCaptureDevicePosition::front, .inputFails = true})});
  openCamera();
  tap("Flip");
  ASSERT_EQ(camera->captureSession->inputs().size(), 1u);
  EXPECT_EQ(camera->captureSession->inputs().front()->device()->position(), AVCaptureDevicePosition::back);
  EXPECT_FALSE(isKeyPresentInUserDefaults(SessionKey::isFrontCameraKey));
  takePhotoAtOnce();
  EXPECT_TRUE(camera->selectedImage) << "the back camera still takes photographs";
}

TEST_F(CameraScreenTest, SwitchingGoesToTheOtherSideAndBack) {
  openCamera();
  tap("Flip");
  EXPECT_EQ(camera->captureSession->inputs().front()->device()->position(), AVCaptureDevicePosition::front);
  EXPECT_TRUE(UserDefaults::standard().boolForKey(SessionKey::isFrontCameraKey));
  tap("Flip");
  EXPECT_EQ(camera->captureSession->inputs().front()->device()->position(), AVCaptureDevicePosition::back);
  EXPECT_FALSE(UserDefaults::standard().boolForKey(SessionKey::isFrontCameraKey));
}

TEST_F(CameraScreenTest, ZoomStaysWithinTheCamerasRange) {
  AVCaptureDevice::installDevices({std::make_shared<AVCaptureDevice>(AVCaptureDevice::Description{.maxZoomFactor = 4})});
  openCamera();
  auto back = AVCaptureDevice::defaultVideoDevice();
  camera->mZoomSlider->simulateSlide(10);
  EXPECT_EQ(back->videoZoomFactor(), 4);
  camera->mZoomSlider->simulateSlide(2.5);
  EXPECT_EQ(back->videoZoomFactor(), 2.5);
  for (int pinch = 0; pinch < 3; ++pinch) {
    for (const auto& recognizer : camera->cameraOverLayView->gestureRecognizers()) {
      if (auto pinching = std::dynamic_pointer_cast<platform::UIPinchGestureRecognizer>(recognizer)) {
        pinching->simulatePinch(0.5);
      }
    }
  }
  EXPECT_EQ(back->videoZoomFactor(), 4);
  EXPECT_EQ(back->refusedZoomCount(), 0);
  EXPECT_FALSE(back->isLockedForConfiguration());
}

TEST_F(CameraScreenTest, PinchZoomsInOneStepPerCallbackUpToFive) {
  openCamera();
  auto back = AVCaptureDevice::defaultVideoDevice();
  std::vector<double> factors;
  for (int step = 0; step < 5; ++step) {
    camera->pinchRecognized();
    factors.push_back(back->videoZoomFactor());
  }
  EXPECT_EQ(factors, (std::vector<double>{2, 3, 4, 5, 5}));
}

TEST_F(CameraScreenTest, ATouchPlacesTheFocusSquareAndFocusesThere) {
  openCamera();
  auto back = AVCaptureDevice::defaultVideoDevice();
  camera->focusAtTouch({195, 422});
  ASSERT_TRUE(camera->focusSquare);
  EXPECT_EQ(camera->focusSquare->frame(), (platform::CGRect{145, 372, 100, 100}));
  EXPECT_NEAR(back->focusPointOfInterest()->x, 0.5, 1e-9);
  EXPECT_FALSE(back->isLockedForConfiguration()) << "the focus lock is released";
  EXPECT_FALSE(camera->focusSquare->isHidden());

  wait(7.9);
  camera->focusAtTouch({100, 200});  // restarts the blink
  EXPECT_EQ(camera->focusSquare->frame().origin.x, 50);
  wait(7.9);
  EXPECT_FALSE(camera->focusSquare->isHidden());
  wait(0.2);
  EXPECT_TRUE(camera->focusSquare->isHidden());
}

TEST_F(CameraScreenTest, VolumeButtonsShootOnceAndOnlyWithTheTimerOff) {
  openCamera();
  platform::SystemVolume::simulateButtonPress(1);
  settle();
  EXPECT_EQ(CameraFeed::shared().photoCount(), 0) << "a self-timer is chosen";

  camera->disableTimerAction();
  platform::SystemVolume::simulateButtonPress(2);
  platform::SystemVolume::simulateButtonPress(2);
  awaitQualityReply();
  EXPECT_EQ(CameraFeed::shared().photoCount(), 1);
  ASSERT_TRUE(camera->selectedImage);

  platform::SystemVolume::simulateButtonPress(3);
  settle();
  EXPECT_EQ(CameraFeed::shared().photoCount(), 1) << "a photograph is on preview";
}

}  // namespace
}  // namespace app
