#include <gtest/gtest.h>

#include "tests/src/camera/camera_screen_test.h"
#include "src/camera/custom_picker_view_controller.h"

namespace app {
namespace {

using platform::AVAuthorizationStatus;
using platform::AVCaptureDevice;
using platform::CameraFeed;

class CustomPickerTest : public CameraScreenTest {
 protected:
  std::shared_ptr<CustomPickerViewController> showPicker() {
    picker = platform::UIStoryboard::named("Main")->instantiateViewController<CustomPickerViewController>(
        "CustomPickerViewController");
    show(picker);
    settle();
    return picker;
  }
  bool pickerIsUp() const { return picker->presentedViewController() == picker->imagePickerController; }
  std::vector<std::string> toolbarTitles() const {
    std::vector<std::string> titles;
    for (const auto& item : picker->toolbar->items()) titles.push_back(item->title.value_or(""));
    return titles;
  }
  bool captureButtonsEnabled() const {
    return picker->doneButton->isEnabled && picker->takePictureButton->isEnabled &&
           picker->delayedPhotoButton->isEnabled;
  }

  std::shared_ptr<CustomPickerViewController> picker;
};

TEST_F(CustomPickerTest, WithoutACameraOnlyTheLibraryIsOffered) {
  showPicker();
  EXPECT_EQ(toolbarTitles(), (std::vector<std::string>{"Camera", "Photos"}));
  platform::UIImagePickerController::setAvailableSourceTypes({platform::UIImagePickerControllerSourceType::photoLibrary});
  showPicker();
  EXPECT_EQ(toolbarTitles(), std::vector<std::string>{"Photos"});
}

TEST_F(CustomPickerTest, OnePictureClosesThePickerAndShowsTheStill) {
  showPicker();
  tap("Camera");
  wait(1);
  ASSERT_TRUE(pickerIsUp());
  EXPECT_FALSE(picker->imagePickerController->showsCameraControls);
  EXPECT_EQ(picker->imagePickerController->cameraOverlayView(), picker->overlayView);
  tap("Snap");
  wait(1);
  EXPECT_FALSE(pickerIsUp());
  ASSERT_TRUE(picker->imageView->image());
  EXPECT_FALSE(picker->imageView->isAnimating());
  EXPECT_TRUE(picker->capturedImages.empty());
}

TEST_F(CustomPickerTest, DelayedPictureDisablesTheButtonsForFiveSeconds) {
  showPicker();
  tap("Camera");
  wait(1);
  tap("Delayed");
  EXPECT_FALSE(captureButtonsEnabled());
  EXPECT_FALSE(picker->startStopButton->isEnabled);
  wait(4.9);
  EXPECT_EQ(CameraFeed::shared().photoCount(), 0);
  wait(0.2);
  EXPECT_EQ(CameraFeed::shared().photoCount(), 1);
  EXPECT_TRUE(captureButtonsEnabled());
  EXPECT_TRUE(picker->startStopButton->isEnabled);
  wait(1);
  EXPECT_FALSE(pickerIsUp());
  EXPECT_TRUE(picker->imageView->image());
}

TEST_F(CustomPickerTest, IntervalPicturesBecomeAnEndlessSlideShow) {
  for (const char* finish : {"Done", "Stop"}) {
    showPicker();
    tap("Camera");
    wait(1);
    tap("Start");
    EXPECT_EQ(picker->startStopButton->title, "Stop");
    EXPECT_FALSE(captureButtonsEnabled());
    wait(15.5);
    EXPECT_TRUE(pickerIsUp()) << "pictures accumulate while the timer runs";
    // Done is disabled meanwhile; the system would not let it be tapped.
    if (std::string(finish) == "Done") {
      picker->done();
    } else {
      tap(finish);
    }
    wait(1);
    EXPECT_FALSE(pickerIsUp()) << finish;
    EXPECT_EQ(picker->imageView->animationImages.size(), 3u) << finish;
    EXPECT_EQ(picker->imageView->animationDuration, 5.0);
    EXPECT_EQ(picker->imageView->animationRepeatCount, 0);
    EXPECT_TRUE(picker->imageView->isAnimating());
    wait(10);
    EXPECT_EQ(picker->imageView->animationImages.size(), 3u) << "the timer is stopped";

    // The library stops the slide show before it opens.
    tap("Photos");
    EXPECT_FALSE(picker->imageView->isAnimating());
    EXPECT_TRUE(picker->overlayView->isHidden()) << "the library shows no camera overlay";
    picker->imagePickerController->simulateCancel();
    wait(1);
  }
}

TEST_F(CustomPickerTest, DeniedOrRefusedAccessPresentsNothing) {
  AVCaptureDevice::setAuthorizationStatus(AVAuthorizationStatus::denied);
  showPicker();
  tap("Camera");
  EXPECT_EQ(alertTitle(), "Unable to access the Camera");
  ASSERT_TRUE(driver.tapAlertButton("OK"));
  wait(1);
  EXPECT_FALSE(pickerIsUp());

  AVCaptureDevice::setAuthorizationStatus(AVAuthorizationStatus::notDetermined);
  AVCaptureDevice::setAccessAnswer(false);
  tap("Camera");
  wait(1);
  EXPECT_FALSE(pickerIsUp());
  AVCaptureDevice::setAuthorizationStatus(AVAuthorizationStatus::notDetermined);
  AVCaptureDevice::setAccessAnswer(true);
  tap("Camera");
  wait(1);
  EXPECT_TRUE(pickerIsUp());
}

}  // namespace
}  // namespace app
