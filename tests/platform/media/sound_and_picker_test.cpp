/*
 * Covers system sounds, the file player, the audio session and volume, then the image picker with
 * its camera and library sources. Sounds are timed on the test clock and report their end through
 * a callback; the picker reports picks and cancels to a delegate that records them. Library tests
 * work through the screen driver, tapping tiles and buttons as a user would, while others call the
 * picker directly. Sounds, picker sources and the camera feed are process-wide state, so the
 * fixtures reset them around each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/bundle.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/audio_player.h"
#include "platform/media/audio_session.h"
#include "platform/media/camera_feed.h"
#include "platform/media/image_picker_controller.h"
#include "platform/media/system_sound.h"
#include "platform/media/volume_view.h"
#include "platform/ui/driver/screen_driver.h"
#include "tests/support/ui_test.h"

namespace platform {
namespace {

// Clears the sounds, the list of played files and the session first, so that counts such as
// playCount() and playedFiles() cover one test only.
class SoundTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SystemSounds::reset();
    AVAudioPlayer::resetJournal();
    AVAudioSession::sharedInstance().reset();
  }
  void TearDown() override {
    SystemSounds::reset();
    AVAudioSession::sharedInstance().reset();
    AppTest::TearDown();
  }
};

TEST_F(SoundTest, TheProbeSoundLastsAQuarterSecondUnlessTheRingerIsSilent) {
  const auto probe = Bundle::main().path("mute", "aiff");
  ASSERT_TRUE(probe);
  EXPECT_NEAR(*aiffDuration(*probe), 0.25, 1e-3);
  auto& clock = useTestClock();
  const auto sound = SystemSounds::create(*probe);
  ASSERT_TRUE(sound);
  // Marks the sound as one that obeys the ringer switch, which the silent case below depends on.
  SystemSounds::setUserInterfaceSound(*sound, true);

  struct Case {
    bool silent;
    TimeInterval expected;
  };
  // The silent case must still call back, but at once: an elapsed time of 0 instead of 0.25 is how
  // a silent ringer can be recognised.
  for (const Case& c : {Case{false, 0.25}, Case{true, 0}}) {
    SystemSounds::setRingerSilent(c.silent);
    const Date start = clock.now();
    std::optional<TimeInterval> ended;
    SystemSounds::play(*sound, [&] { ended = clock.now().timeIntervalSince(start); });
    // The callback writes to locals of this pass by reference, so it has to come before the pass
    // ends; one second is four times the length of the sound.
    RunLoop::main().runFor(1);
    ASSERT_TRUE(ended) << c.silent;
    EXPECT_NEAR(*ended, c.expected, 1e-3) << c.silent;
  }
  // Two calls to play() but a count of one, as the silenced one is not counted.
  EXPECT_EQ(SystemSounds::playCount(), 1);
}

TEST_F(SoundTest, OnlyAiffFilesMakeSystemSounds) {
  // The name says AIFF but the content starts as RIFF, so the refusal must come from looking at
  // the bytes.
  std::ofstream(dataFolder() / "noise.aiff") << "RIFF....WAVE";
  EXPECT_FALSE(SystemSounds::create(dataFolder() / "noise.aiff"));
  EXPECT_FALSE(SystemSounds::create(dataFolder() / "missing.aiff"));
}

TEST_F(SoundTest, PlayerChecksTheFileAgainstItsTypeHint) {
  std::optional<MediaError> error;
  const auto shutter = Bundle::main().path("camera_shutter", "mp3");
  ASSERT_TRUE(shutter);
  auto player = AVAudioPlayer::make(*shutter, AVFileTypeMPEGLayer3, error);
  ASSERT_TRUE(player) << error->localizedDescription;
  EXPECT_TRUE(player->play());
  EXPECT_EQ(AVAudioPlayer::playedFiles(), std::vector<std::filesystem::path>{*shutter});

  // The file exists and is real audio, but it is an AIFF file offered as MP3, so the mismatch
  // alone must refuse it.
  EXPECT_FALSE(AVAudioPlayer::make(*Bundle::main().path("mute", "aiff"), AVFileTypeMPEGLayer3, error));
  EXPECT_TRUE(error);
  EXPECT_FALSE(AVAudioPlayer::make(dataFolder() / "none.mp3", AVFileTypeMPEGLayer3, error));
}

TEST_F(SoundTest, AudioSessionActivationCanBeMadeToFail) {
  auto& session = AVAudioSession::sharedInstance();
  EXPECT_FALSE(session.setCategory(AVAudioSessionCategoryPlayback, AVAudioSessionModeDefault));
  EXPECT_EQ(session.category(), AVAudioSessionCategoryPlayback);
  session.setActivationFails(true);
  // setActive() answers an error, so true means that the activation failed, and the session must
  // then stay inactive.
  EXPECT_TRUE(session.setActive(true));
  EXPECT_FALSE(session.isActive());
}

TEST_F(SoundTest, VolumePressPostsItsReasonAndSequenceNumber) {
  std::vector<nlohmann::json> seen;
  auto token = NotificationCenter::defaultCenter().addObserver(
      SystemVolumeDidChangeNotification, nullptr, [&](const Notification& note) { seen.push_back(note.userInfo); });
  // The argument is the sequence number passed on in the notification, not a volume; the slider
  // reads 0.5 after it.
  SystemVolume::simulateButtonPress(7);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0]["Reason"], "ExplicitVolumeChange");
  EXPECT_EQ(seen[0]["SequenceNumber"], 7);
  auto view = MPVolumeView::make(CGRect{});
  EXPECT_FLOAT_EQ(view->volumeSlider()->value(), 0.5f);
}

// Records only and never dismisses the picker, which is what lets one test cancel the same picker
// several times.
class PickerRecorder : public UIImagePickerControllerDelegate {
 public:
  void didFinishPickingMedia(UIImagePickerController&, const UIImagePickerMediaInfo& info) override {
    picked.push_back(info);
  }
  void imagePickerControllerDidCancel(UIImagePickerController&) override { ++cancels; }
  std::vector<UIImagePickerMediaInfo> picked;
  int cancels = 0;
};

class PickerTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    UIImagePickerController::resetSources();
    CameraFeed::shared().reset();
    // Width 80 differs from the library pictures' 40 and 64, so a size check tells where a picture
    // came from.
    CameraFeed::shared().useGeneratedFrame(80, 60);
    CameraFeed::shared().setOrientation(UIImageOrientation::up);
    // The host has to be on screen before a test can present a picker from it.
    show(host);
    RunLoop::main().runUntilIdle();
  }
  void TearDown() override {
    UIImagePickerController::resetSources();
    CameraFeed::shared().reset();
    UITest::TearDown();
  }
  std::shared_ptr<UIViewController> host = std::make_shared<UIViewController>();
  std::shared_ptr<PickerRecorder> recorder = std::make_shared<PickerRecorder>();
};

TEST_F(PickerTest, CameraPicturesComeFromTheFeedOnlyWhileShown) {
  auto picker = std::make_shared<UIImagePickerController>();
  picker->delegate = recorder;
  picker->setSourceType(UIImagePickerControllerSourceType::camera);
  // Taking a picture before the picker is presented must do nothing, not even later: the loop is
  // run before checking.
  picker->takePicture();
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(recorder->picked.empty()) << "not shown yet";
  host->present(picker, false);
  RunLoop::main().runUntilIdle();
  picker->takePicture();
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(recorder->picked.size(), 1u);
  EXPECT_EQ(recorder->picked[0].originalImage->size().width, 80);
  // Editing was not allowed on this picker, so there is an original and no edited picture.
  EXPECT_FALSE(recorder->picked[0].editedImage);
}

TEST_F(PickerTest, EditingCropsTheLibraryPictureToASquareAndCancelIsReported) {
  auto picker = std::make_shared<UIImagePickerController>();
  picker->delegate = recorder;
  picker->allowsEditing = true;
  // The pick reaches the delegate within this call, without the picker being shown or the loop
  // being run.
  picker->simulatePickFromLibrary();
  ASSERT_EQ(recorder->picked.size(), 1u);
  const auto edited = recorder->picked[0].editedImage;
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->size().width, edited->size().height);
  picker->simulateCancel();
  EXPECT_EQ(recorder->cancels, 1);
}

// A library folder of pictures of two sizes and a file that is no picture.
class LibraryPickerTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    const auto folder = dataFolder() / "library";
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const Data& bytes) {
      std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
    };
    // The two widths, 40 and 64, let a test see which file a tile stands for.
    write("a.png", UIImage::withCGImage(generatedCameraFrame(40, 30))->pngData());
    write("b.jpg", UIImage::withCGImage(generatedCameraFrame(64, 48))->jpegData(0.9));
    write("notes.txt", Data{'h', 'i'});
    // The picker is a member and so already exists here. The folder therefore has to take effect
    // when the picker is presented, not when it is constructed.
    UIImagePickerController::setLibraryFolder(folder);
    picker->delegate = recorder;
    host->present(picker, false);
    RunLoop::main().runUntilIdle();
  }
  std::shared_ptr<UIImagePickerController> picker = std::make_shared<UIImagePickerController>();
  ScreenDriver driver;
};

TEST_F(LibraryPickerTest, ATappedTileHandsOverItsPhotograph) {
  EXPECT_EQ(picker->libraryPhotos().size(), 2u);
  // Tiles are numbered from 1, and notes.txt gets none, so tile 2 is the last one. In name order
  // it is b.jpg, 64 pixels wide.
  EXPECT_FALSE(driver.find("#libraryPhoto3"));
  ASSERT_TRUE(driver.tap("#libraryPhoto2"));
  ASSERT_EQ(recorder->picked.size(), 1u);
  EXPECT_EQ(recorder->picked[0].originalImage->size().width, 64);
  EXPECT_EQ(recorder->cancels, 0);
}

TEST_F(LibraryPickerTest, CancelBackAndATapAroundEachCancel) {
  ASSERT_TRUE(driver.tap("Cancel"));
  // The delegate leaves the picker open after each cancel, so the three ways can be tried one
  // after another on the same screen.
  ASSERT_TRUE(driver.goBack());
  ASSERT_TRUE(driver.tapAroundAlert());
  EXPECT_EQ(recorder->cancels, 3);
  EXPECT_TRUE(recorder->picked.empty());
}

TEST_F(LibraryPickerTest, WithoutADelegateCancelClosesThePicker) {
  // With nobody to tell, the picker has to dismiss itself. Going back afterwards fails with a
  // message, as the host alone has no way back.
  picker->delegate.reset();
  ASSERT_TRUE(driver.tap("Cancel"));
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(host->presentedViewController(), nullptr);
  EXPECT_EQ(driver.goBack().error(), "There is no back button on this screen");
}

TEST_F(LibraryPickerTest, AnEmptyLibrarySaysSo) {
  // The fixture has already presented a picker from this host, so that one is closed before the
  // folder changes and another is shown.
  host->dismiss(false);
  RunLoop::main().runUntilIdle();
  // The folder does not exist; it must count as an empty library and not as a failure.
  UIImagePickerController::setLibraryFolder(dataFolder() / "missing");
  auto empty = std::make_shared<UIImagePickerController>();
  host->present(empty, false);
  RunLoop::main().runUntilIdle();
  EXPECT_TRUE(driver.find("No Photos"));
  EXPECT_FALSE(driver.find("#libraryPhoto1"));
}

TEST_F(PickerTest, TheDemoLibraryHoldsOurPhotographs) {
  auto picker = std::make_shared<UIImagePickerController>();
  host->present(picker, false);
  RunLoop::main().runUntilIdle();
  // No library folder was set after the fixture's reset, so the picker falls back on its built-in
  // pictures. The lower bound leaves room for more to be added.
  EXPECT_GE(picker->libraryPhotos().size(), 4u);
}

TEST_F(PickerTest, AnUnavailableCameraCannotBeChosen) {
  UIImagePickerController::setAvailableSourceTypes({UIImagePickerControllerSourceType::photoLibrary});
  EXPECT_FALSE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::camera));
  auto picker = std::make_shared<UIImagePickerController>();
  // Choosing a source that is not available is ignored, and the picker keeps the photo library.
  picker->setSourceType(UIImagePickerControllerSourceType::camera);
  EXPECT_EQ(picker->sourceType(), UIImagePickerControllerSourceType::photoLibrary);
}

}  // namespace
}  // namespace platform
