// The swipe camera: zoom steps within 1 ... 5 and the device's own range, the camera switch, and
// captures only with a photo output.
#include <gtest/gtest.h>

#include "src/photographs/customised_camera_view_controller.h"
#include "tests/src/photographs/photographs_screen_test.h"

namespace app {
namespace photographs_test {
namespace {

using platform::AVCaptureDevice;
using platform::AVCaptureDevicePosition;
using platform::UISwipeGestureRecognizerDirection;

// Drives the swipe camera screen on described capture devices and reads back the zoom, the device
// in use and the captured image. Setup supplies a generated 240 by 160 frame as the camera feed. A
// test that needs other hardware installs its devices first and then opens a new screen, whose
// current device is the one checked. Swipes go through the screen's own recognizers, captures
// through its button.
class CustomisedCameraTest : public PhotographsScreenTest {
 protected:
  void SetUp() override {
    PhotographsScreenTest::SetUp();
    platform::CameraFeed::shared().useGeneratedFrame(240, 160);
  }
  std::shared_ptr<CustomisedCameraViewController> openCamera() {
    return pushScreen<CustomisedCameraViewController>("Photograph", "CustomisedCameraViewController");
  }
  // Hands the swipe to all three recognizers, so a test names only the direction. Each pointer is
  // dereferenced, so the screen must have made all three; with no back camera the toggle
  // recognizer is null and this helper can't be used.
  static void swipe(CustomisedCameraViewController& camera, UISwipeGestureRecognizerDirection direction) {
    for (const auto& recognizer :
         {camera.toggleCameraGestureRecognizer, camera.zoomInGestureRecognizer, camera.zoomOutGestureRecognizer}) {
      recognizer->simulateSwipe(direction);
    }
  }
};

TEST_F(CustomisedCameraTest, ZoomStepsStayWithinFiveAndTheDevicesRange) {
  auto camera = openCamera();
  ASSERT_TRUE(camera->currentDevice);
  std::vector<double> zooms;
  for (int step = 0; step < 5; ++step) {
    swipe(*camera, platform::UISwipeGestureRecognizerDirectionRight);
    zooms.push_back(camera->currentDevice->videoZoomFactor());
  }
  // Each right swipe adds 1, giving 2, 3, 4 and 5, and the fifth swipe stays at the ceiling of 5.
  EXPECT_EQ(zooms, (std::vector<double>{2, 3, 4, 5, 5}));
  swipe(*camera, platform::UISwipeGestureRecognizerDirectionLeft);
  EXPECT_EQ(camera->currentDevice->videoZoomFactor(), 4);

  AVCaptureDevice::installDevices({std::make_shared<AVCaptureDevice>(
      AVCaptureDevice::Description{.position = AVCaptureDevicePosition::back, .maxZoomFactor = 2.5})});
  auto small = openCamera();
  // Three whole steps would pass 2.5, so the zoom has to stop at the device's maximum, well before
  // 5.
  for (int step = 0; step < 3; ++step) swipe(*small, platform::UISwipeGestureRecognizerDirectionRight);
  EXPECT_EQ(small->currentDevice->videoZoomFactor(), 2.5);
  EXPECT_EQ(small->currentDevice->refusedZoomCount(), 0) << "no ramp asks past the device's own maximum";
}

TEST_F(CustomisedCameraTest, UpSwitchesCamerasAndCapturesKeepTheLatestPhotograph) {
  auto camera = openCamera();
  swipe(*camera, platform::UISwipeGestureRecognizerDirectionUp);
  EXPECT_EQ(camera->currentDevice->position(), AVCaptureDevicePosition::front);
  EXPECT_FALSE(camera->captureSession->isConfiguring());
  tap("#cameraButton");
  tap("#cameraButton");
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return camera->stillImage != nullptr; }));

  AVCaptureDevice::installDevices(
      {std::make_shared<AVCaptureDevice>(AVCaptureDevice::Description{.position = AVCaptureDevicePosition::back})});
  auto backOnly = openCamera();
  swipe(*backOnly, platform::UISwipeGestureRecognizerDirectionUp);
  EXPECT_EQ(backOnly->currentDevice->position(), AVCaptureDevicePosition::back);
  // With no front camera to switch to, the session must still close its configuration and keep its
  // one input.
  EXPECT_FALSE(backOnly->captureSession->isConfiguring());
  EXPECT_EQ(backOnly->captureSession->inputs().size(), 1u);
}

TEST_F(CustomisedCameraTest, WithoutABackCameraNothingIsCaptured) {
  // With only a front camera the screen has no current device and no photo output, so the tap must
  // leave the image empty.
  AVCaptureDevice::installDevices(
      {std::make_shared<AVCaptureDevice>(AVCaptureDevice::Description{.position = AVCaptureDevicePosition::front})});
  auto camera = openCamera();
  EXPECT_FALSE(camera->currentDevice);
  EXPECT_FALSE(camera->stillImageOutput);
  tap("#cameraButton");
  settle();
  EXPECT_FALSE(camera->stillImage);
  EXPECT_FALSE(camera->toggleCameraGestureRecognizer);
}

}  // namespace
}  // namespace photographs_test
}  // namespace app
