#pragma once

// What the table over every registered screen stands on: the app's real scenes (no doubles), a
// participant signed in, the test back end and the image-quality service answering, the cameras
// as a phone has them, and a participant's hand that gives something on every control a screen
// shows for it.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/media/audio_recorder.h"
#include "platform/media/audio_session.h"
#include "platform/media/camera_feed.h"
#include "platform/media/capture_device.h"
#include "platform/media/image_picker_controller.h"
#include "platform/ui/controls/date_picker.h"
#include "platform/ui/controls/picker_view.h"
#include "platform/ui/controls/switch.h"
#include "platform/ui/packages/step_slider.h"
#include "platform/ui/signature_view.h"
#include "platform/ui/text/text_field.h"
#include "platform/ui/text/text_view.h"
#include "src/base/app_config.h"
#include "src/base/session_store.h"
#include "src/base/unsent_words.h"
#include "src/camera/mute.h"
#include "tests/src/app/screen_test.h"
#include "tests/support/main_loop_wait.h"

namespace app {

// What the participant's hand found and gave on a screen, by the kind of control.
struct Given {
  std::vector<std::string> controls;
};

class ScreenGivingTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    useTestClock();
    // The real scenes in place of the shell's doubles: every screen is itself here.
    registerAppScenes();
    auto& defaults = platform::UserDefaults::standard();
    defaults.set(true, SessionKey::loggedIn);
    defaults.set(std::int64_t{7}, SessionKey::userId);
    defaults.set(std::string("3"), SessionKey::studySelected);
    defaults.set(std::string("Robin Newman"), SessionKey::userName);
    SessionStore::setAccessToken("token-7");
    platform::UIImagePickerController::resetSources();
    platform::AVAudioSession::sharedInstance().reset();
    platform::AVAudioRecorder::resetSource();
    platform::AVCaptureDevice::reset();
    platform::CameraFeed::shared().reset();
    platform::CameraFeed::shared().useGeneratedFrame(240, 160);
    Mute::resetShared();
    AppConfig::shared().imageQualityServiceURL = backEnd.server.baseURL() + "quality/";
    AppConfig::shared().imageQualityUserId = "12345678";
    AppConfig::shared().imageQualitySecret = "abcdefghijklmnopqrstuvwxyz012345";
    answerQuality(0.9);
  }
  void TearDown() override {
    Mute::resetShared();
    platform::AVCaptureDevice::reset();
    platform::CameraFeed::shared().reset();
    ScreenTest::TearDown();
  }

 public:
  // The image-quality service's verdict: below 0.5 the photograph is "not good".
  void answerQuality(double score, double sharpness = 0.9) {
    backEnd.server.reply("POST", "/quality/1.0/check.json",
                         testing_support::ScriptedReply(200, R"({"status":"success","quality":{"score":)" +
                                                                 std::to_string(score) + R"(},"sharpness":)" +
                                                                 std::to_string(sharpness) + R"(,"brightness":0.9})"));
  }
  void reply(const std::string& method, const std::string& path, const std::string& body, int status = 200) {
    backEnd.reply(method, path, testing_support::ScriptedReply(status, body));
  }
  // The call at `path` reaches the back end, which keeps what it carries, and its reply is lost.
  void loseReplies(const std::string& path) {
    testing_support::ScriptedReply lost(200, R"({"data":{"isSuccess":true}})");
    lost.closeWithoutReply = true;
    backEnd.reply("POST", path, lost);
  }
  // Lets what the screen started settle: its replies read, then `seconds` on the clock for its
  // delayed steps, and the replies those asked for.
  void settleAll(double seconds = 1.0) {
    testing_support::awaitRepliesHandled();
    platform::RunLoop::main().runFor(seconds);
    testing_support::awaitRepliesHandled();
    settle();
  }
  void tap(const std::string& query) {
    const auto tapped = driver.tap(query);
    ASSERT_TRUE(tapped) << query << ": " << tapped.error();
    settle();
  }
  void answerAlert(const std::string& button) {
    testing_support::waitOnMainLoop([this] { return driver.currentAlert() != nullptr; });
    const auto answered = driver.tapAlertButton(button);
    ASSERT_TRUE(answered) << button << ": " << answered.error();
    settle();
  }
  platform::ScreenDriver& screenDriver() { return driver; }

  // The participant's hand over every control of `view` that takes what they give: types into each
  // field and text view, draws on each signature pad, turns each switch, wheel and step. Sliders and
  // segments here scroll, zoom, seek or filter what is shown; a slider that answers sits on a
  // question screen, which states its answer.
  Given giveOnEveryControl(const std::shared_ptr<platform::UIView>& view) {
    Given given;
    giveWithin(view, given);
    settle();
    return given;
  }

 private:
  void typeInto(platform::UIResponder& responder, platform::UIView& view) {
    if (auto* field = dynamic_cast<platform::UITextField*>(&view)) field->simulateTap();
    if (auto* text = dynamic_cast<platform::UITextView*>(&view)) text->simulateTap();
    if (!responder.isFirstResponder()) return;
    // Key by key, each to whatever has the focus, as a keyboard does: a screen may move it on.
    for (const char* key : {"7", " ", "G", "i", "v", "e", "n"}) {
      auto focused = platform::UIResponder::currentFirstResponder();
      if (auto field = std::dynamic_pointer_cast<platform::UITextField>(focused)) field->insertText(key);
      if (auto text = std::dynamic_pointer_cast<platform::UITextView>(focused)) text->insertText(key);
      settle();
    }
  }

  void giveWithin(const std::shared_ptr<platform::UIView>& view, Given& given) {
    if (!view || !driver.isVisible(*view)) return;
    if (auto field = std::dynamic_pointer_cast<platform::UITextField>(view)) {
      if (field->acceptsTouches()) {
        given.controls.push_back("text field " + field->accessibilityIdentifier().value_or(""));
        typeInto(*field, *field);
      }
      return;
    }
    if (auto text = std::dynamic_pointer_cast<platform::UITextView>(view)) {
      if (text->isEditable && text->isUserInteractionEnabled()) {
        given.controls.push_back("text view " + text->accessibilityIdentifier().value_or(""));
        typeInto(*text, *text);
      }
      return;
    }
    if (auto pad = std::dynamic_pointer_cast<platform::SignatureView>(view)) {
      given.controls.push_back("signature pad");
      pad->drawStroke({{10, 10}, {40, 30}, {70, 12}});
      return;
    }
    if (auto toggle = std::dynamic_pointer_cast<platform::UISwitch>(view)) {
      if (toggle->acceptsTouches()) {
        given.controls.push_back("switch");
        toggle->simulateToggle();
      }
      return;
    }
    if (auto wheels = std::dynamic_pointer_cast<platform::UIDatePicker>(view)) {
      if (wheels->acceptsTouches()) {
        given.controls.push_back("date picker");
        wheels->simulatePick(wheels->date().addingTimeInterval(2 * 86400));
      }
      return;
    }
    if (auto steps = std::dynamic_pointer_cast<platform::StepSlider>(view)) {
      if (steps->acceptsTouches()) {
        given.controls.push_back("step slider");
        steps->simulateSelect(1);
      }
      return;
    }
    if (auto wheel = std::dynamic_pointer_cast<platform::UIPickerView>(view)) {
      given.controls.push_back("picker");
      wheel->simulateSelectRow(1, 0);
      return;
    }
    // A copy: giving may change what the view holds.
    const auto subviews = view->subviews();
    for (const auto& subview : subviews) giveWithin(subview, given);
  }
};

}  // namespace app
