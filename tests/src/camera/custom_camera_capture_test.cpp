// The camera's road from the shutter to the opener: self-timer, shutter sound, preview, rating
// and hand-over, and every way of closing it.

#include <gtest/gtest.h>

#include "platform/foundation/user_defaults.h"
#include "platform/media/volume_view.h"
#include "platform/ui/application.h"
#include "src/base/session_store.h"
#include "src/base/unsent_words.h"
#include "tests/src/camera/camera_screen_test.h"

namespace app {
namespace {

using platform::CameraFeed;
using platform::UserDefaults;

constexpr const char* kBlurry = R"({"status":"success","quality":{"score":0.3},"sharpness":0.2,"brightness":0.9})";

bool shutterSoundPlayed() {
  for (const auto& file : platform::AVAudioPlayer::playedFiles()) {
    if (file.filename() == "camera_shutter.mp3") return true;
  }
  return false;
}

TEST_F(CameraScreenTest, ThreeSecondTimerCountsDownThenShowsTheRatedPhoto) {
  openCamera();
  EXPECT_EQ(camera->selfTimer.position(), 1) << "three seconds without a stored choice";
  EXPECT_EQ(camera->mSelectedTimerImage->image()->name(), "ic_three_seconds");
  EXPECT_TRUE(camera->captureSession->isRunning());
  answerQuality(kBlurry);

  tap("Take Picture");
  EXPECT_TRUE(camera->mTakePictureButton->isHidden());
  EXPECT_FALSE(camera->disableFeatureViw->isHidden());
  EXPECT_EQ(camera->countLabel1->text(), "");
  std::vector<std::string> figures;
  for (int second = 0; second < 2; ++second) {
    wait(1);
    figures.push_back(camera->countLabel1->text().value_or(""));
  }
  EXPECT_EQ(figures, (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(CameraFeed::shared().photoCount(), 0);
  wait(1);
  EXPECT_EQ(CameraFeed::shared().photoCount(), 1);
  awaitQualityReply();

  EXPECT_FALSE(camera->mPreviewView->isHidden());
  EXPECT_TRUE(camera->disableFeatureViw->isHidden());
  EXPECT_TRUE(shutterSoundPlayed());
  EXPECT_EQ(alertTitle(), "Image is blurry, please retake or choose another one.");
  EXPECT_EQ(camera->standardDevLbl->text(), "Quality Received = 0.3 > 0.6");
  ASSERT_TRUE(driver.tapAlertButton("OK"));
  settle();

  // A blurry photograph is still handed on, as captured.
  tap("Use Photo");
  wait(1);
  EXPECT_EQ(opener->calls, std::vector<std::string>{"finish"});
  ASSERT_TRUE(opener->picked);
  EXPECT_EQ(opener->picked->imageOrientation(), platform::UIImageOrientation::right);
  EXPECT_FALSE(cameraIsUp());
}

TEST_F(CameraScreenTest, RetakeReturnsToTheLivePicture) {
  openCamera();
  takePhotoAtOnce();
  tap("Retake");
  EXPECT_TRUE(camera->mPreviewView->isHidden());
  EXPECT_FALSE(camera->mTakePictureButton->isHidden());
  EXPECT_EQ(camera->mTakePictureButton->currentTitle(), "Take Picture");
  EXPECT_FALSE(camera->selectedImage);
  EXPECT_TRUE(camera->timerSelectionBtn->isEnabled());
}

// A session that ends while a photograph is on preview names it by what its opener photographs.
TEST_F(CameraScreenTest, APhotographOnPreviewIsNamedByItsArea) {
  openCamera();
  EXPECT_TRUE(unsentNotices(opener).empty());
  takePhotoAtOnce();
  EXPECT_EQ(unsentNotices(opener), std::vector<std::string>{"Your photograph of 'Face and Neck' was not saved."});
  tap("Retake");
  EXPECT_TRUE(unsentNotices(opener).empty()) << "retaken: nothing held";
}

TEST_F(CameraScreenTest, NoShutterSoundWhileTheRingerIsSilent) {
  platform::SystemSounds::setRingerSilent(true);
  openCamera();
  wait(1.1);  // the first probe of the silent switch
  ASSERT_TRUE(Mute::shared().isMute());
  takePhotoAtOnce();
  EXPECT_FALSE(shutterSoundPlayed());
  EXPECT_EQ(CameraFeed::shared().photoCount(), 1);
}

TEST_F(CameraScreenTest, ClosingDuringTheSelfTimerTakesAndSendsNothing) {
  openCamera();
  tap("Take Picture");
  wait(1);
  tap("Close");
  wait(12);
  EXPECT_EQ(opener->calls, std::vector<std::string>{"cancel"});
  EXPECT_EQ(camera->stillImageOutput->captureCount(), 0);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(camera->captureSession->isRunning());
  EXPECT_FALSE(cameraIsUp());
}

TEST_F(CameraScreenTest, APhotographArrivingAfterClosingIsDropped) {
  openCamera();
  camera->disableTimerAction();
  camera->takePicture();  // the photograph is on its way
  camera->cancelAction();
  wait(1);
  EXPECT_FALSE(camera->selectedImage);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(opener->calls, std::vector<std::string>{"cancel"});
}

TEST_F(CameraScreenTest, ClosingRemovesTheVolumeShutter) {
  openCamera();
  auto volumeView = camera->volumeView;
  ASSERT_TRUE(volumeView->superview());
  EXPECT_EQ(volumeView->superview(), window);
  tap("Close");
  wait(1);
  EXPECT_FALSE(volumeView->superview());
  camera->disableTimerAction();
  platform::SystemVolume::simulateButtonPress(1);
  settle();
  EXPECT_EQ(CameraFeed::shared().photoCount(), 0);
  EXPECT_TRUE(camera->notificationSequenceNumbers.empty());
}

TEST_F(CameraScreenTest, UseWithADestinationHandsOnAnUprightPhotoWithItsWord) {
  openCamera(true, false);
  takePhotoAtOnce();
  tap("Use Photo");
  auto sheet = driver.alert();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->title, "Select Option");
  EXPECT_EQ(sheet->buttons, (std::vector<std::string>{"Keep (Save to Gallery)", "Keep and attach to My Diary",
                                                      "Keep and start adverse event.", "Cancel"}));
  ASSERT_TRUE(driver.tapAlertButton("Cancel"));
  wait(1);
  EXPECT_TRUE(opener->calls.empty());
  EXPECT_FALSE(camera->mPreviewView->isHidden());

  tap("Use Photo");
  ASSERT_TRUE(driver.tapAlertButton("Keep and attach to My Diary"));
  wait(1);
  EXPECT_EQ(opener->calls, std::vector<std::string>{"finish Diary"});
  EXPECT_EQ(opener->picked->imageOrientation(), platform::UIImageOrientation::up);
  EXPECT_EQ(opener->picked->size().width, 160) << "the portrait photo, turned upright";
  EXPECT_FALSE(cameraIsUp());
}

TEST_F(CameraScreenTest, OptionalPhotosGetNoDestinationSheet) {
  openCamera(true, true);
  takePhotoAtOnce();
  tap("Use Photo");
  wait(1);
  EXPECT_EQ(opener->calls, std::vector<std::string>{"finish"});
}

TEST_F(CameraScreenTest, ACaptureWithoutDataReturnsToTheLivePicture) {
  CameraFeed::shared().setDeliversData(false);
  openCamera();
  takePhotoAtOnce();
  EXPECT_TRUE(camera->mPreviewView->isHidden());
  EXPECT_TRUE(camera->mPreviewUse->isHidden());
  EXPECT_FALSE(camera->mTakePictureButton->isHidden());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CameraScreenTest, QualityRefusalsAndUnreadableRatings) {
  struct Case {
    const char* reply;
    std::string alert;
  };
  const Case cases[] = {
      {R"({"status":"failure","error":{"message":"Invalid api_user"}})", "Invalid api_user"},
      {R"({"status":"failure"})", kDailyLimitText},
      {R"({"status":"success"})", "(no alert)"},
  };
  for (const Case& c : cases) {
    answerQuality(c.reply);
    openCamera();
    takePhotoAtOnce();
    EXPECT_EQ(alertTitle(), c.alert) << c.reply;
    EXPECT_FALSE(camera->mPreviewUse->isHidden()) << c.reply;
    if (driver.alert()) driver.tapAlertButton("OK");
    // The photograph's preview covers the camera's Close: the participant retakes first.
    tap("Retake");
    tap("Close");
    wait(1);
  }
}

TEST_F(CameraScreenTest, FirstOpeningAsksForAccessAndClosesWithoutAResult) {
  platform::AVCaptureDevice::setAuthorizationStatus(platform::AVAuthorizationStatus::notDetermined);
  openCamera();
  wait(1);
  EXPECT_EQ(platform::AVCaptureDevice::accessPromptCount(), 1);
  EXPECT_FALSE(cameraIsUp());
  EXPECT_TRUE(opener->calls.empty());
  openCamera();
  ASSERT_TRUE(cameraIsUp());
  ASSERT_TRUE(camera->captureSession);
  EXPECT_TRUE(camera->captureSession->isRunning()) << "access was granted at the prompt";
}

TEST_F(CameraScreenTest, DeniedAccessExplainsWhereToTurnItOn) {
  platform::AVCaptureDevice::setAuthorizationStatus(platform::AVAuthorizationStatus::denied);
  platform::UIApplication::shared().setOpenableSchemes({"app-settings"});
  openCamera();
  EXPECT_EQ(alertTitle(), "Unable to access the Camera");
  ASSERT_TRUE(driver.tapAlertButton("Settings"));
  wait(1);
  EXPECT_EQ(platform::UIApplication::shared().openedURLs(), std::vector<std::string>{"app-settings:"});
  EXPECT_TRUE(cameraIsUp());
  camera->cancelAction();
  wait(1);

  openCamera();
  ASSERT_TRUE(driver.tapAlertButton("OK"));
  wait(1);
  EXPECT_FALSE(cameraIsUp());
  EXPECT_EQ(opener->calls, std::vector<std::string>{"cancel"}) << "only the close control reported";
}

}  // namespace
}  // namespace app
