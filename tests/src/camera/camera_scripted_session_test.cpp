// The camera walked through the program's script host as a participant would: the self-timer,
// a blurry photograph and a good one rated by the image-quality service, the hand-over, and the
// overlay picker. Each step keeps a snapshot.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/graphics/image.h"
#include "platform/ui/hosts/application_main.h"
#include "src/base/scene_views.h"
#include "src/base/camera_opening.h"
#include "tests/src/camera/camera_screen_test.h"
#include "tests/support/pixel_probe.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using platform::CGRect;

// The screen a participant starts from: it opens the camera or the picker and says what came back.
class CameraLauncher : public platform::UIViewController, public CustomCameraDelegate {
 public:
  void viewDidLoad() override {
    view()->setBackgroundColor(platform::UIColor::white());
    result = makeLabel(CGRect{24, 120, 342, 60}, "No photo yet", "result");
    result->setTextColor(platform::UIColor::black());
    auto camera = makeButton(CGRect{24, 220, 342, 52}, "Open Camera", "openCamera");
    auto picker = makeButton(CGRect{24, 290, 342, 52}, "Open Picker", "openPicker");
    for (const auto& button : {camera, picker}) {
      button->setBackgroundColor(platform::UIColor{0, 160.0 / 255, 194.0 / 255, 1});
      view()->addSubview(button);
    }
    view()->addSubview(result);
    auto self = sharedAs<CameraLauncher>();
    camera->addTarget(self, &CameraLauncher::openCamera, platform::UIControlEventTouchUpInside);
    picker->addTarget(self, &CameraLauncher::openPicker, platform::UIControlEventTouchUpInside);
  }
  void openCamera() { presentCustomCamera(*this, sharedAs<CameraLauncher>()); }
  UnsentThing cameraPhotograph() const override { return photographOf("Back"); }
  void openPicker() {
    auto picker = platform::UIStoryboard::named("Main")->instantiateViewController("CustomPickerViewController");
    picker->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
    present(picker, true);
  }
  void didFinishPickingImage(const std::shared_ptr<platform::UIImage>& image) override {
    result->setText("Photo received: " + std::to_string(static_cast<int>(image->size().width)) + " x " +
                    std::to_string(static_cast<int>(image->size().height)));
  }
  void didCancelPickingImage() override { result->setText("Camera closed"); }

  std::shared_ptr<platform::UILabel> result;
};

class CameraScriptedSessionTest : public CameraScreenTest {
 protected:
  void SetUp() override {
    CameraScreenTest::SetUp();
    platform::Clock::install(nullptr);  // the script host waits in real time
    platform::CameraFeed::shared().useGeneratedFrame(960, 540);
  }
};

TEST_F(CameraScriptedSessionTest, TimerCaptureRatingsHandOverAndPicker) {
  platform::UIStoryboard::registerScene("Main", "CameraLauncher", [] { return std::make_shared<CameraLauncher>(); });
  platform::UIStoryboard::setInitialScene("Main", "CameraLauncher");
  // The first rating says blurry, every later one good.
  server.replyInTurn(
      "POST", "/quality/1.0/check.json",
      {testing_support::ScriptedReply(200, R"({"status":"success","quality":{"score":0.2},"sharpness":0.1,"brightness":0.8})"),
       testing_support::ScriptedReply(200, R"({"status":"success","quality":{"score":0.95},"sharpness":0.9,"brightness":0.9})")});

  auto shot = [&](int step, const char* name) {
    return "snapshot " + testing_support::snapshotPath(dataFolder(), "camera-" + std::to_string(step) + "-" + name).string();
  };
  const auto script = dataFolder() / "camera.txt";
  std::ofstream(script) << "wait-for Open Camera\n"
                        << "tap Open Camera\nwait-for Take Picture\n"
                        << shot(1, "live") << "\n"
                        << "tap Take Picture\nwait-for UILabel \"2\" #countLabel1\n"
                        << shot(2, "countdown") << "\n"
                        << "wait-for Image is blurry, please retake or choose another one.\n"
                        << shot(3, "blurry") << "\n"
                        << "alert OK\n"
                        << "tap Retake\n"
                        << "tap #timerSelectionBtn\n"
                        << shot(4, "timer-options") << "\n"
                        << "tap Off\n"
                        << "tap Take Picture\nwait-for Use Photo\n"
                        << shot(5, "good") << "\n"
                        << "tap Use Photo\nwait-for Photo received\n"
                        << "tap Open Picker\nwait-for CustomPickerViewController\n"
                        << "tap Camera\nwait-for Snap\n"
                        << shot(6, "picker-overlay") << "\n"
                        << "tap Snap\nwait-for-gone Snap\n"
                        << shot(7, "picker-result") << "\n";
  std::istringstream input;
  std::ostringstream output, errors;
  const int status = platform::UIApplicationMain({"velm-qir", "--script", script.string()}, nullptr,
                                                 platform::HostStreams{input, output, errors});
  ASSERT_EQ(status, 0) << errors.str() << output.str();

  const std::string transcript = output.str();
  for (const char* seen : {"Take Picture", "Image is blurry, please retake or choose another one.", "Retake",
                           "Use Photo", "Photo received: 540 x 960", "Snap", "Delayed", "Start", "Done"}) {
    EXPECT_NE(transcript.find(seen), std::string::npos) << seen;
  }
  EXPECT_EQ(server.requests().size(), 2u);
  const char* names[] = {"live", "countdown", "blurry", "timer-options", "good", "picker-overlay", "picker-result"};
  for (int step = 1; step <= 7; ++step) {
    const auto file = testing_support::snapshotPath(dataFolder(), "camera-" + std::to_string(step) + "-" + names[step - 1]);
    auto picture = platform::UIImage::fromFile(file);
    ASSERT_TRUE(picture) << file;
    // Both cameras show the feed's green bar, not a black screen: the live preview turned upright
    // as the photograph will be, its bars across the screen.
    if (step == 1 || step == 6) {
      const double scale = picture->size().width / 390;
      const double probeY = step == 1 ? 350 : 450;
      const auto pixel = testing_support::pixelAt(*picture, static_cast<std::size_t>(60 * scale),
                                                  static_cast<std::size_t>(probeY * scale));
      EXPECT_TRUE(pixel.near({70, 170, 80, 255}, 30)) << names[step - 1] << " " << pixel;
    }
  }
}

}  // namespace
}  // namespace app
