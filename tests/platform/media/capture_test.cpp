/*
 * Exercises cameras, capture sessions, photo outputs and the preview layer against a feed that
 * supplies pictures in place of real hardware. A capture needs a session with a camera input and
 * an output, already running; capturePhoto() then only queues the work, and the delegate hears the
 * result when the main loop runs. The devices and the feed are shared by the whole process, so the
 * fixture resets them before and after each test. Methods that may fail, such as
 * lockForConfiguration(), answer an error, so a false result means success.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/foundation/run_loop.h"
#include "platform/graphics/image.h"
#include "platform/media/camera_feed.h"
#include "platform/media/capture_device.h"
#include "platform/media/capture_session.h"
#include "platform/media/photo_output.h"
#include "platform/media/preview_layer.h"
#include "tests/support/app_test.h"

namespace platform {
namespace {

// Starts each test with the default cameras and a generated 64 by 48 frame, which is where the
// photo width of 64 checked further down comes from.
class CaptureTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    AVCaptureDevice::reset();
    CameraFeed::shared().reset();
    CameraFeed::shared().useGeneratedFrame(64, 48);
  }
  void TearDown() override {
    AVCaptureDevice::reset();
    CameraFeed::shared().reset();
    AppTest::TearDown();
  }
};

// Holds only the latest result: each call overwrites data and error, and calls tells whether one
// arrived at all.
class PhotoCatcher : public AVCapturePhotoCaptureDelegate {
 public:
  void didFinishProcessingPhoto(AVCapturePhotoOutput&, const AVCapturePhoto& photo,
                                const std::optional<MediaError>& failure) override {
    data = photo.fileDataRepresentation();
    error = failure;
    ++calls;
  }
  std::optional<Data> data;
  std::optional<MediaError> error;
  int calls = 0;
};

// Hands the output back through the reference because captures are asked of it, and returns the
// session so that the caller can keep it alive and stop or restart it.
std::shared_ptr<AVCaptureSession> runningSession(std::shared_ptr<AVCapturePhotoOutput>& output) {
  auto session = std::make_shared<AVCaptureSession>();
  std::optional<MediaError> error;
  session->addInput(AVCaptureDeviceInput::make(AVCaptureDevice::defaultVideoDevice(), error));
  output = std::make_shared<AVCapturePhotoOutput>();
  session->addOutput(output);
  session->startRunning();
  return session;
}

TEST_F(CaptureTest, DefaultCamerasAreABackOneWithTorchAndAFrontOneWithout) {
  const auto devices = AVCaptureDevice::devices();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(AVCaptureDevice::defaultVideoDevice()->position(), AVCaptureDevicePosition::back);
  EXPECT_TRUE(devices[0]->hasTorch());
  EXPECT_EQ(devices[1]->position(), AVCaptureDevicePosition::front);
  EXPECT_FALSE(devices[1]->hasTorch());
}

TEST_F(CaptureTest, AccessPromptAnswersOnceThenKeepsTheAnswer) {
  AVCaptureDevice::setAuthorizationStatus(AVAuthorizationStatus::notDetermined);
  AVCaptureDevice::setAccessAnswer(false);
  std::vector<bool> answers;
  AVCaptureDevice::requestAccess([&](bool granted) { answers.push_back(granted); });
  EXPECT_TRUE(answers.empty()) << "the answer comes on a later turn";
  RunLoop::main().runUntilIdle();
  // The second request gets the stored refusal without a prompt: two answers, yet a prompt count
  // of one.
  AVCaptureDevice::requestAccess([&](bool granted) { answers.push_back(granted); });
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(AVCaptureDevice::authorizationStatus(), AVAuthorizationStatus::denied);
  EXPECT_EQ(AVCaptureDevice::accessPromptCount(), 1);
}

TEST_F(CaptureTest, ConfigurationNeedsTheLockAndZoomStaysInRange) {
  AVCaptureDevice camera({.maxZoomFactor = 4});
  camera.rampToVideoZoomFactor(2, 1);
  EXPECT_EQ(camera.videoZoomFactor(), 1) << "no lock, no change";
  // Answers an error if the lock is refused, so false here means that the camera is now locked.
  ASSERT_FALSE(camera.lockForConfiguration());
  camera.rampToVideoZoomFactor(2, 1);
  EXPECT_EQ(camera.videoZoomFactor(), 2);
  // With a range of 1 to 4, both 4.5 and 0.5 are refused, not clamped, so the zoom stays at 2. The
  // earlier try without the lock is not counted among the two refusals.
  camera.rampToVideoZoomFactor(4.5, 1);
  camera.rampToVideoZoomFactor(0.5, 1);
  EXPECT_EQ(camera.videoZoomFactor(), 2);
  EXPECT_EQ(camera.refusedZoomCount(), 2);
  EXPECT_FALSE(camera.setTorchModeOnWithLevel(AVCaptureMaxAvailableTorchLevel));
  EXPECT_EQ(camera.torchMode(), AVCaptureTorchMode::on);
  camera.unlockForConfiguration();

  AVCaptureDevice stubborn({.lockFails = true});
  EXPECT_TRUE(stubborn.lockForConfiguration());
  EXPECT_FALSE(stubborn.isLockedForConfiguration());
}

TEST_F(CaptureTest, SessionTakesOneCameraAndEachOutputOnce) {
  std::optional<MediaError> error;
  auto session = std::make_shared<AVCaptureSession>();
  auto back = AVCaptureDeviceInput::make(AVCaptureDevice::devices()[0], error);
  auto front = AVCaptureDeviceInput::make(AVCaptureDevice::devices()[1], error);
  ASSERT_TRUE(back && front);
  EXPECT_TRUE(session->canAddInput(back));
  session->addInput(back);
  EXPECT_FALSE(session->canAddInput(front));
  // Removing the back camera frees the single camera place, so the front one that was just refused
  // is now accepted.
  session->removeInput(back);
  EXPECT_TRUE(session->canAddInput(front));
  auto output = std::make_shared<AVCapturePhotoOutput>();
  session->addOutput(output);
  EXPECT_FALSE(session->canAddOutput(output));

  // The device itself can be made; the failure comes when an input is made from it, as a null
  // result together with an error.
  auto broken = std::make_shared<AVCaptureDevice>(AVCaptureDevice::Description{.inputFails = true});
  EXPECT_FALSE(AVCaptureDeviceInput::make(broken, error));
  EXPECT_EQ(error->localizedDescription, "Cannot use camera");
}

TEST_F(CaptureTest, PhotoIsAJpegWithTheFeedsOrientationDeliveredLater) {
  std::shared_ptr<AVCapturePhotoOutput> output;
  auto session = runningSession(output);
  auto catcher = std::make_shared<PhotoCatcher>();
  CameraFeed::shared().setOrientation(UIImageOrientation::left);
  output->capturePhoto({}, catcher);
  // No delegate call may come from inside capturePhoto(); it has to wait for the loop.
  EXPECT_EQ(catcher->calls, 0);
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(catcher->calls, 1);
  ASSERT_TRUE(catcher->data);
  auto photo = UIImage::fromData(*catcher->data);
  ASSERT_TRUE(photo);
  // The orientation travels in the JPEG as information, and the pixels are not turned: the width
  // is still 64, not 48.
  EXPECT_EQ(photo->imageOrientation(), UIImageOrientation::left);
  EXPECT_EQ(photo->pixelSize().width, 64);

  CameraFeed::shared().setDeliversData(false);
  output->capturePhoto({}, catcher);
  RunLoop::main().runUntilIdle();
  // The catcher still held the first photo's bytes, so finding none proves that the delegate was
  // called again, this time without data.
  EXPECT_FALSE(catcher->data);
}

// As on a phone, two shots of one scene are two photographs: their bytes differ, and so do their
// pixels, so what the app makes of them (a JPEG at full quality, a PNG) differs too. The noise
// that sets them apart is faint: the two are a level or so apart on average.
TEST_F(CaptureTest, TwoShotsOfOneSceneAreTwoPhotographs) {
  {
    // The folder gets exactly one picture, so in the second pass both shots show the same scene
    // and can differ only by what the capture adds.
    auto picture = UIImage::withCGImage(generatedCameraFrame(48, 32));
    const Data bytes = picture->pngData();
    std::ofstream(dataFolder() / "scene.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::shared_ptr<AVCapturePhotoOutput> output;
  auto session = runningSession(output);
  const auto shot = [&output] {
    auto catcher = std::make_shared<PhotoCatcher>();
    output->capturePhoto({}, catcher);
    RunLoop::main().runUntilIdle();
    // A capture without data becomes empty Data. Two such failures would be equal and so fail the
    // inequality below, not slip past it.
    return catcher->data.value_or(Data());
  };
  for (const bool fromFolder : {false, true}) {
    SCOPED_TRACE(fromFolder ? "a folder's one picture" : "the generated frame");
    if (fromFolder) CameraFeed::shared().useFolder(dataFolder());
    const Data first = shot(), second = shot();
    EXPECT_NE(first, second);
    const auto one = UIImage::fromData(first), other = UIImage::fromData(second);
    ASSERT_TRUE(one && other);
    // Encoding the decoded pictures again drops whatever differs only in the files' metadata, so
    // these two checks need the pixels themselves to differ.
    EXPECT_NE(one->jpegData(1.0), other->jpegData(1.0));
    EXPECT_NE(one->pngData(), other->pngData());
    const Data& a = one->cgImage()->data();
    const Data& b = other->cgImage()->data();
    ASSERT_EQ(a.size(), b.size());
    double apart = 0;
    // Sums the distance between matching bytes: 100 against 103 adds 3. Dividing by the number of
    // bytes gives the mean, which may be at most 2 levels.
    for (std::size_t i = 0; i < a.size(); ++i) apart += std::abs(int(a[i]) - int(b[i]));
    EXPECT_LE(apart / static_cast<double>(a.size()), 2.0) << "faint: levels apart on average";
  }
}

TEST_F(CaptureTest, StoppedSessionFailsTheCaptureAndAGoneDelegateHearsNothing) {
  std::shared_ptr<AVCapturePhotoOutput> output;
  auto session = runningSession(output);
  session->stopRunning();
  auto catcher = std::make_shared<PhotoCatcher>();
  output->capturePhoto({}, catcher);
  RunLoop::main().runUntilIdle();
  ASSERT_TRUE(catcher->error);
  EXPECT_FALSE(catcher->data);

  session->startRunning();
  auto gone = std::make_shared<PhotoCatcher>();
  output->capturePhoto({}, gone);
  // The delegate goes away after the capture was queued but before the loop delivers it.
  gone.reset();
  RunLoop::main().runUntilIdle();
  // The photo is still taken although nobody is left to hear of it. The count of one also shows
  // that the capture on the stopped session took nothing from the feed.
  EXPECT_EQ(CameraFeed::shared().photoCount(), 1);
}

TEST_F(CaptureTest, FeedCyclesThroughAFoldersPicturesInNameOrder) {
  // Writes b.png before a.png, so an order by creation would give the wrong widths. The sides 8
  // and 4 identify the pictures later.
  for (const auto& [name, side] : {std::pair{"b.png", 8}, std::pair{"a.png", 4}}) {
    auto picture = UIImage::withCGImage(generatedCameraFrame(side, side));
    const Data bytes = picture->pngData();
    std::ofstream(dataFolder() / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
  }
  std::ofstream(dataFolder() / "notes.txt") << "not a picture";
  CameraFeed::shared().useFolder(dataFolder());
  std::vector<double> widths;
  // Three shots of two pictures show the wrap-around: a.png is 4 wide, b.png is 8, then a.png
  // again. The text file is passed over.
  for (int shot = 0; shot < 3; ++shot) widths.push_back(UIImage::fromData(*CameraFeed::shared().nextPhoto())->pixelSize().width);
  EXPECT_EQ(widths, (std::vector<double>{4, 8, 4}));
}

TEST_F(CaptureTest, PreviewShowsTheFeedOnlyWhileTheSessionRuns) {
  std::shared_ptr<AVCapturePhotoOutput> output;
  auto session = runningSession(output);
  AVCaptureVideoPreviewLayer preview(session);
  preview.videoGravity = AVLayerVideoGravity::resizeAspectFill;
  preview.displayIfNeeded();
  ASSERT_TRUE(preview.contents);
  EXPECT_EQ(preview.contentsGravity, CALayerContentsGravity::resizeAspectFill);
  session->stopRunning();
  // The layer takes up the session's state when it is displayed, so the test displays it again
  // after stopping and expects the old picture to be gone.
  preview.displayIfNeeded();
  EXPECT_FALSE(preview.contents);
}

}  // namespace
}  // namespace platform
