#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/media/audio_player.h"
#include "platform/media/camera_feed.h"
#include "platform/media/capture_device.h"
#include "platform/media/image_picker_controller.h"
#include "platform/media/system_sound.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/packages/progress_hud.h"
#include "platform/ui/storyboard.h"
#include "src/base/app_config.h"
#include "src/camera/custom_camera_view_controller.h"
#include "src/camera/mute.h"
#include "tests/src/app/shell_test.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/test_back_end.h"

namespace app {

// The screen that opens the camera, keeping what comes back.
class CameraOpener : public SceneDouble, public CustomCameraDelegate {
 public:
  CameraOpener() : SceneDouble("Opener") {}
  void didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) override {
    calls.push_back("finish");
    picked = image;
  }
  void didCancelPickingImage() override { calls.push_back("cancel"); }
  void didFinishPickingImageCamera(const std::shared_ptr<platform::UIImage>& image, const std::string& word) override {
    calls.push_back("finish " + word);
    picked = image;
  }
  UnsentThing cameraPhotograph() const override { return photographOf(photographedArea); }
  std::vector<std::string> calls;
  std::shared_ptr<platform::UIImage> picked;
  std::string photographedArea = "Face and Neck";
};

// The camera presented full screen over an opener, the image-quality service answering from a
// test back end, the cameras and sounds as a test sets them, on the test clock.
class CameraScreenTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    clock = &useTestClock();
    platform::AVCaptureDevice::reset();
    platform::SystemSounds::reset();
    platform::AVAudioPlayer::resetJournal();
    platform::UIImagePickerController::resetSources();
    platform::CameraFeed::shared().reset();
    platform::CameraFeed::shared().useGeneratedFrame(240, 160);
    Mute::resetShared();
    saved_ = AppConfig::shared();
    AppConfig::shared().imageQualityServiceURL = server.baseURL() + "quality/";
    AppConfig::shared().imageQualityUserId = "12345678";
    AppConfig::shared().imageQualitySecret = "abcdefghijklmnopqrstuvwxyz012345";
    answerQuality(R"({"status":"success","quality":{"score":0.9},"sharpness":0.9,"brightness":0.9})");
  }
  void TearDown() override {
    AppConfig::shared() = saved_;
    Mute::resetShared();
    platform::AVCaptureDevice::reset();
    platform::CameraFeed::shared().reset();
    platform::SystemSounds::reset();
    ShellTest::TearDown();
  }

  void answerQuality(const std::string& body) {
    server.reply("POST", "/quality/1.0/check.json", testing_support::ScriptedReply{200, body});
  }

  // Presents the camera over the opener and lets it appear.
  std::shared_ptr<CustomCameraViewController> openCamera(bool isFromCamera = false, bool isFromOptionalPhotos = false) {
    if (window->rootViewController() != opener) show(opener);
    settle();
    camera = platform::UIStoryboard::named("Main")->instantiateViewController<CustomCameraViewController>(
        "CustomCameraViewController");
    camera->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
    camera->customCameraDelegate = opener;
    camera->isFromCamera = isFromCamera;
    camera->isFromOptionalPhotos = isFromOptionalPhotos;
    opener->present(camera, false);
    settle();
    return camera;
  }
  bool cameraIsUp() const { return opener->presentedViewController() == camera; }

  // Lets `seconds` pass on the test clock.
  void wait(double seconds) { platform::RunLoop::main().runFor(seconds); }

  void tap(const std::string& query) {
    const auto status = driver.tap(query);
    ASSERT_TRUE(status) << status.error();
    settle();
  }

  // Waits until the quality reply has taken the loading indicator away.
  void awaitQualityReply() {
    EXPECT_TRUE(testing_support::waitOnMainLoop(
        [this] { return platform::ProgressHUD::allHUDs(*camera->view()).empty(); }))
        << "the loading indicator stayed up";
    settle();
  }
  // Takes a photograph with the timer off and waits for its rating.
  void takePhotoAtOnce() {
    camera->disableTimerAction();
    tap("Take Picture");
    awaitQualityReply();
  }
  std::string alertTitle() const {
    auto alert = driver.alert();
    return alert ? alert->title.value_or("") : "(no alert)";
  }

  testing_support::TestBackEnd server;
  platform::ScreenDriver driver;
  platform::TestClock* clock = nullptr;
  std::shared_ptr<CameraOpener> opener = std::make_shared<CameraOpener>();
  std::shared_ptr<CustomCameraViewController> camera;

 private:
  AppConfig saved_;
};

}  // namespace app
