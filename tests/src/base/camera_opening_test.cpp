/*
 * Checks the helper that presents the custom camera: what it presents, whom the camera reports to,
 * and what happens on a device without a camera. The opener doubles as delegate and records the
 * calls it receives.
 */
#include <gtest/gtest.h>

#include "src/base/camera_opening.h"
#include "src/camera/custom_camera_view_controller.h"
#include "tests/src/camera/camera_screen_test.h"

namespace app {
namespace {

using platform::UIImagePickerController;
using Source = platform::UIImagePickerControllerSourceType;

TEST_F(CameraScreenTest, OpeningPresentsTheCameraFullScreenReportingToTheOpener) {
  show(opener);
  settle();
  auto opened = std::dynamic_pointer_cast<CustomCameraViewController>(
      presentCustomCamera(*opener, opener, {.isFromCamera = true}));
  wait(1);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opener->presentedViewController(), opened);
  EXPECT_EQ(opened->modalPresentationStyle, platform::UIModalPresentationStyle::fullScreen);
  EXPECT_TRUE(opened->isFromCamera);
  EXPECT_FALSE(opened->isFromOptionalPhotos);
  // Cancelling the camera has to reach the opener exactly once, through the delegate it was handed
  // on opening.
  opened->cancelAction();
  wait(1);
  EXPECT_EQ(opener->calls, std::vector<std::string>{"cancel"});
}

TEST_F(CameraScreenTest, WithoutACameraOnlyTheCheckingOpenersStop) {
  // Only the photo library is left available, so the default options give an alert and a null
  // result.
  UIImagePickerController::setAvailableSourceTypes({Source::photoLibrary});
  show(opener);
  settle();
  EXPECT_FALSE(presentCustomCamera(*opener, opener));
  settle();
  EXPECT_EQ(alertTitle(), "No Camera");
  EXPECT_EQ(driver.alert()->message, "Sorry, this device has no camera");
  EXPECT_EQ(driver.alert()->buttons, std::vector<std::string>{"Ok"});
  // The alert must be gone before the next attempt, since a controller can present only one other
  // at a time.
  ASSERT_TRUE(driver.tapAlertButton("Ok"));
  wait(1);

  auto opened = std::dynamic_pointer_cast<CustomCameraViewController>(
      presentCustomCamera(*opener, opener, {.checksForCamera = false}));
  wait(1);
  EXPECT_TRUE(opened);
  EXPECT_EQ(opener->presentedViewController(), opened);
  // Clears the delegate so that the camera has no opener to report to while the test is torn down.
  opened->customCameraDelegate.reset();
}

}  // namespace
}  // namespace app
