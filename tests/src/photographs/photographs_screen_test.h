#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/hosts/command_session.h"
#include "platform/foundation/user_defaults.h"
#include "platform/graphics/cg_image.h"
#include "platform/media/camera_feed.h"
#include "platform/media/capture_device.h"
#include "platform/media/image_picker_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/packages/progress_hud.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/driver/class_name.h"
#include "src/base/session_store.h"
#include "src/base/top_most_view_controller.h"
#include "src/base/custom_camera_delegate.h"
#include "src/camera/mute.h"
#include "src/base/photo_review_handover.h"
#include "src/network/records/photograph_data_model.h"
#include "tests/src/app/screen_test.h"

namespace app {
namespace photographs_test {

// A section of the photographs reply whose views (by their reply keys) hold a stored photograph.
inline std::string storedSection(const std::vector<std::string>& keys) {
  std::string section = "{";
  for (const auto& key : keys) {
    if (section.size() > 1) section += ",";
    section += "\"" + key + R"(": [{"filename": [")" + key + R"(.jpg"]}])";
  }
  return section + "}";
}

// A stored photograph record with its file name.
inline Optional storedPhoto(const std::string& fileName) {
  Optional record;
  record.filename = std::vector<std::string>{fileName};
  return record;
}

inline PhotographModel photographModel(const std::string& data) {
  auto decoded = platform::JSONDecoder::decode<PhotographDataModel>(R"({"data": )" + data + "}");
  EXPECT_TRUE(decoded.ok()) << data;
  return decoded.ok() ? decoded.value().data : PhotographModel{};
}

// The home screen as the photograph screens look for it on the stack, by its class name.
class HomeViewController : public SceneDouble {
 public:
  HomeViewController() : SceneDouble("HomeViewController") {}
};

// The photograph screens on a navigation controller in the key window, a participant signed in to
// study "3", the test back end answering the app's calls and the image-quality service.
class PhotographsScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    useTestClock();
    registerDouble("Main", "NotificationsViewController");
    platform::UIStoryboard::registerScene("Main", "HomeViewController",
                                          [] { return std::make_shared<HomeViewController>(); });
    platform::UserDefaults::standard().set(std::int64_t{7}, SessionKey::userId);
    platform::UserDefaults::standard().set(std::string("3"), SessionKey::studySelected);
    platform::UIImagePickerController::resetSources();
    platform::AVCaptureDevice::reset();
    AppConfig::shared().imageQualityServiceURL = backEnd.server.baseURL() + "quality/";
    AppConfig::shared().imageQualityUserId = "12345678";
    AppConfig::shared().imageQualitySecret = "abcdefghijklmnopqrstuvwxyz012345";
    answerQuality(0.9);
    platform::Log::setMinimumLevel(platform::Log::Level::debug);
  }
  void TearDown() override {
    // The app's camera starts the silent-switch detector; the next test starts with a fresh one.
    Mute::resetShared();
    platform::Log::setMinimumLevel(platform::Log::Level::info);
    platform::AVCaptureDevice::reset();
    ScreenTest::TearDown();
  }

  void answerQuality(double score, double sharpness = 0.9, double brightness = 0.9) {
    backEnd.server.reply(
        "POST", "/quality/1.0/check.json",
        testing_support::ScriptedReply(200, R"({"status":"success","quality":{"score":)" + std::to_string(score) +
                                                R"(},"sharpness":)" + std::to_string(sharpness) + R"(,"brightness":)" +
                                                std::to_string(brightness) + "}"));
  }
  static testing_support::ScriptedReply photographsReply(const std::string& data) {
    return testing_support::ScriptedReply(200, R"({"data": )" + data + "}");
  }
  void answerPhotographs(const std::string& data) {
    backEnd.reply("POST", "qir/surveyImage/getAllImages", photographsReply(data));
  }
  void answerSave(bool success, const std::string& message = "Saved") {
    backEnd.reply(
        "POST", "qir/surveyImage/save-survey-image",
        testing_support::ScriptedReply(200, std::string(R"({"data": {"isSuccess": )") + (success ? "true" : "false") +
                                                R"(, "responseMessage": ")" + message + R"("}})"));
  }

  // Instantiates the scene, lets `prepare` set it up, and pushes it over a home screen.
  template <class Screen>
  std::shared_ptr<Screen> pushScreen(const std::string& storyboard, const std::string& identifier,
                                     const std::function<void(Screen&)>& prepare = {}) {
    navigation = platform::UINavigationController::withRoot(std::make_shared<HomeViewController>());
    // The app's navigation stacks hide the bar: each screen draws its own header.
    navigation->setNavigationBarHidden(true, false);
    show(navigation);
    settle();
    auto screen = platform::UIStoryboard::named(storyboard)->instantiateViewController<Screen>(identifier);
    if (prepare) prepare(*screen);
    navigation->pushViewController(screen, false);
    settle();
    return screen;
  }

  // The requests the back end received on a path under "api/".
  std::vector<testing_support::ReceivedRequest> requestsTo(const std::string& path) const {
    auto all = backEnd.requests();
    std::vector<testing_support::ReceivedRequest> matching;
    std::copy_if(all.begin(), all.end(), std::back_inserter(matching),
                 [&](const auto& request) { return request.path == "/api/" + path; });
    return matching;
  }
  void awaitRequests(const std::string& path, std::size_t count) {
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return requestsTo(path).size() >= count; })) << path;
    settle();
  }
  void tapAlertButton(const std::string& title) {
    ASSERT_TRUE(driver.tapAlertButton(title)) << title << " on " << alertTitle();
    settle();
  }
  // The participant waits for the loading indicator to go: it takes every touch while it shows.
  void tap(const std::string& query) {
    ASSERT_EQ(platform::settleScreen(driver).error(), "") << query;
    ASSERT_EQ(driver.tap(query).error(), "") << query;
    settle();
  }
  // Lets `seconds` pass on the test clock for the screens' delayed follow-up work.
  void waitFor(double seconds) {
    platform::RunLoop::main().runFor(seconds);
    settle();
  }

  // The app's camera, open over the screen, hands `delegate` a photograph and closes, as it does
  // when the participant uses the picture.
  void useCameraPhoto(CustomCameraDelegate& delegate, std::shared_ptr<platform::UIImage> picture = photo()) {
    auto camera = topMostViewControllerOfKeyWindow();
    ASSERT_TRUE(camera && platform::className(*camera) == "CustomCameraViewController");
    delegate.didFinishPickingImage(picture);
    camera->dismiss(false);
    settle();
  }
  static std::shared_ptr<platform::UIImage> photo() { return platform::UIImage::named("instruction_full_body"); }
  // A plain picture of one shade: two shades are two photographs.
  static std::shared_ptr<platform::UIImage> shadedPhoto(std::uint8_t shade) {
    return platform::UIImage::withCGImage(platform::CGImage::create(8, 6, platform::Data(8 * 6 * 4, shade), 8 * 4));
  }
  // Wider than a JPEG can be: it has pixels but no JPEG.
  static std::shared_ptr<platform::UIImage> unencodablePhoto() {
    constexpr std::size_t width = 70000;
    return platform::UIImage::withCGImage(
        platform::CGImage::create(width, 1, platform::Data(width * 4, 200), width * 4));
  }
};

}  // namespace photographs_test
}  // namespace app
