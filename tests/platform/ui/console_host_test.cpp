/*
 * Runs sessions of an app, scripted, typed or headless, and checks the exit status, the printed
 * screens and the error text. A test typically writes a script file, posts to the main run loop
 * whatever should happen once the app is up, and then launches; the host runs that loop, so the
 * posted blocks take effect inside the launch call. The loop, the application object, the HTTP
 * client and the user defaults are shared by the whole process, which is why scenes, clocks and
 * posted work are set up before the launch. Status 0 means the session was carried out, 1 that a
 * command or the launch failed, 2 that the arguments could not be used. Two tests drive
 * LaunchedApp directly to act between its steps, and one starts the built program as a separate
 * process.
 */
#include "platform/ui/hosts/application_main.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/timer.h"
#include "platform/foundation/user_defaults.h"
#include "platform/net/http_client.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/label.h"
#include "platform/ui/packages/progress_hud.h"
#include "tests/support/test_back_end.h"
#include "platform/graphics/animation.h"
#include "platform/graphics/image.h"
#include "platform/ui/application_notifications.h"
#include "platform/ui/driver/screen_driver.h"
#include "platform/ui/hosts/command_session.h"
#include "platform/ui/screen.h"
#include "tests/support/ui_test.h"
#include "tests/support/test_scene.h"

namespace platform {
namespace {

using testing::HasSubstr;

// The string streams stand in for the terminal and keep their text from one launch to the next, so
// a test that launches again empties them first if the earlier text could satisfy or spoil its
// checks.
class ConsoleHostTest : public UITest {
 protected:
  int launch(std::vector<std::string> arguments, const AppDelegateFactory& delegate = nullptr) {
    // The host expects the program's name first, as in argv; it is the name that comes back in
    // messages such as "velm-qir: unknown argument --verbose".
    arguments.insert(arguments.begin(), "velm-qir");
    return UIApplicationMain(arguments, delegate, HostStreams{input, output, errors});
  }
  // Each call overwrites the same session.txt, so a path returned earlier leads to the newest
  // commands. Launch with one script before writing the next.
  std::string writeScript(const std::string& commands) {
    const auto path = (dataFolder() / "session.txt").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a launch reads it.
    std::ofstream(path) << commands;
    return path;
  }

  // Read by the --console session; the scripted ones take their commands from the file.
  std::istringstream input;
  std::ostringstream output, errors;
};

TEST_F(ConsoleHostTest, ScriptDrivesTheSceneToTheEnd) {
  testing_support::registerTestScene();
  const auto script = writeScript(
      "# a participant's short visit\n"
      "type #name Ada Lovelace\n"
      "tap Next\n"
      "screen\n"
      "back\n"
      "tap Row 3\n"
      "wait 0.1\n"
      "tap #leave\n"
      "alert Leave\n");
  // The text after << is evaluated only if the assertion fails, by which time the launch has
  // filled the error stream.
  ASSERT_EQ(launch({"--script", script}), 0) << errors.str();
  EXPECT_EQ(errors.str(), "");
  const std::string shown = output.str();
  // A script's output is each command echoed after "> ", then the screen it led to. The name typed
  // on the first screen must turn up in the pushed one's label, which shows that the typing
  // reached the app and not just the field.
  EXPECT_THAT(shown, HasSubstr("> tap Next\nUINavigationController [TestSceneController > TestDetailController]\n"
                               "  TestDetailController \"Detail\" <back\n    UILabel \"Details for Ada Lovelace\" #details\n"));
  EXPECT_THAT(shown, HasSubstr("UILabel \"Picked row 3\" #greeting"));
  EXPECT_THAT(shown, HasSubstr("> tap #leave\n"));
  EXPECT_THAT(shown, HasSubstr("Alert \"Leave the study?\": \"Your answers are kept.\"\n  [Stay] [Leave]\n> alert Leave\n"));
  // Searching from the last echo leaves out the earlier screens, so the greeting must have changed
  // as a result of answering the alert.
  EXPECT_THAT(shown.substr(shown.rfind("> alert Leave")), HasSubstr("UILabel \"Goodbye\" #greeting"));
}

TEST_F(ConsoleHostTest, SnapshotsAreDrawnByCommandAndAfterTheSession) {
  testing_support::registerTestScene();
  const auto during = dataFolder() / "during.png";
  const auto after = dataFolder() / "after.png";
  // The command draws the first screen, before Next is tapped; the --snapshot argument draws a
  // second file once the script has ended.
  const auto script = writeScript("snapshot " + during.string() + "\ntap Next\n");
  ASSERT_EQ(launch({"--script", script, "--snapshot", after.string()}), 0) << errors.str();
  for (const auto& file : {during, after}) {
    std::ifstream stream(file, std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // the declaration of a function.
    const Data bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    auto image = UIImage::fromData(bytes);
    ASSERT_TRUE(image) << file;
    // A PNG reads back at scale 1: one point a pixel.
    const CGFloat scale = UIScreen::main().scale();
    // The window is measured in points and the file in pixels: a window 320 points wide on a
    // screen of scale 2 must give an image 640 wide.
    EXPECT_EQ(image->size().width, window->bounds().size.width * scale) << file;
    EXPECT_EQ(image->size().height, window->bounds().size.height * scale) << file;
  }

  output.str("");
  errors.str("");
  // The parent folder does not exist, so the file cannot be created. A snapshot that fails must
  // end the session with status 1 and a reason, like other commands that cannot be done.
  const auto unwritable = writeScript("snapshot " + (dataFolder() / "no-such-folder" / "x.png").string() + "\n");
  EXPECT_EQ(launch({"--script", unwritable}), 1);
  EXPECT_THAT(errors.str(), HasSubstr("could not be written"));
}

// `settle` and `snapshot` wait until the request the screen sent has its answer, its loader is
// gone and its animation has ended; `settle` names what is still under way when it gives up.
TEST_F(ConsoleHostTest, SettleAndSnapshotWaitForTheRequestTheLoaderAndTheAnimation) {
  testing_support::registerTestScene();
  testing_support::TestBackEnd backEnd;
  // The delay keeps the request in flight well after the script has begun, so that the snapshot
  // has something to wait for.
  backEnd.reply("GET", "/slow", testing_support::ScriptedReply(200, "{}").delayedBy(0.4));
  const std::string url = backEnd.baseURL() + "slow";
  // The first turn of the program sends the request under a loader and starts an animation.
  RunLoop::main().post([url] {
    auto screen = ScreenDriver().visibleController();
    auto loader = ProgressHUD::showAdded(screen->view(), false);
    loader->label()->setText("Loading");
    // A weak pointer, so that the pending reply does not keep the screen's view alive.
    std::weak_ptr<UIView> shown = screen->view();
    HTTPClient::shared().send(URLRequest(url), [shown](HTTPReply) {
      if (auto view = shown.lock()) ProgressHUD::hide(*view, false);
      UIView::animate(0.3, [view = shown.lock()] { view->setAlpha(0.9); });
    });
  });
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(launch({"--script", writeScript("snapshot " + (dataFolder() / "settled.png").string() + "\nscreen\n")}), 0)
      << errors.str();
  const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
  // The two times add up because the animation starts in the reply's handler: 0.4 + 0.3 = 0.7. A
  // snapshot that waited for the request alone would be back after about 0.4.
  EXPECT_GE(waited.count(), 0.7) << "the reply after 0.4 seconds, then the animation of 0.3";
  EXPECT_TRUE(HTTPClient::requestsInFlight().empty());
  const std::string printed = output.str();
  // Guards the next check, which would also pass if the loader had never been shown. The text
  // comes from a screen printed before the snapshot command.
  ASSERT_THAT(printed, HasSubstr("Loading")) << "the loader was up when the script began";
  EXPECT_THAT(printed.substr(printed.find("> snapshot")), testing::Not(HasSubstr("Loading")));

  output.str("");
  errors.str("");
  UIApplication::shared().reset();
  // Nothing hides this loader, so settle has to use up its 0.2 seconds and give up.
  RunLoop::main().post([] { ProgressHUD::showAdded(ScreenDriver().visibleController()->view(), false)->label()->setText("Saving"); });
  EXPECT_EQ(launch({"--script", writeScript("settle 0.2\n")}), 1);
  // A script error is made of the line number, the command as written and the reason; here the
  // reason quotes the loader's label, so that the reader knows what held the screen.
  EXPECT_THAT(errors.str(), HasSubstr(":1: settle 0.2: The screen did not settle within 0.2 seconds: a loading "
                                      "indicator \"Saving\" is shown"));
}

// What animates on a view that has left the screen (a ring counting up on the list under a pushed
// screen) does not keep the shown screen from settling; what animates on the shown screen does.
TEST_F(ConsoleHostTest, SettleWaitsOnlyForTheAnimationsOfWhatIsShown) {
  testing_support::registerTestScene();
  // The test holds its own reference, so the view and its layer live on after being removed from
  // the screen.
  auto left = std::make_shared<UIView>(CGRect{0, 0, 10, 10});
  RunLoop::main().post([left] {
    auto screen = ScreenDriver().visibleController()->view();
    screen->addSubview(left);
    auto counting = std::make_shared<CABasicAnimation>("opacity");
    // Longer than the 10 seconds settle is given below: if this animation were waited for, the
    // launch would return 1 and not 0.
    counting->duration = 30;
    left->layer()->add(counting, "count");
    // The animation is added while the view is on the screen and the view is taken off afterwards,
    // as happens when a screen is left in the middle of an animation.
    left->removeFromSuperview();
    auto shown = std::make_shared<UIView>(CGRect{0, 0, 10, 10});
    screen->addSubview(shown);
    auto fading = std::make_shared<CABasicAnimation>("opacity");
    fading->duration = 0.3;
    shown->layer()->add(fading, "fade");
  });
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(launch({"--script", writeScript("settle 10\n")}), 0) << errors.str();
  const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
  EXPECT_GE(waited.count(), 0.3) << "the shown view's animation";
  // Without this check the test could pass merely because removing the view had ended its
  // animation. An end still pending shows that settle returned while the 30 seconds were running.
  EXPECT_TRUE(AnimationsUnderWay::lastEnd()) << "the left view's is still under way";
}

// A tap whose upload starts a moment later, once the camera would have closed: `settle` waits
// until it has been sent and answered, though no loader shows meanwhile. The repeating timer the
// same tap starts never ends, and is not waited for.
TEST_F(ConsoleHostTest, SettleWaitsForTheUploadTheLastTapPutOff) {
  testing_support::registerTestScene();
  testing_support::TestBackEnd backEnd;
  backEnd.reply("POST", "/upload", testing_support::ScriptedReply(200, "{}"));
  const std::string url = backEnd.baseURL() + "upload";
  // Shared, because the flag is set from the reply's handler, three callbacks deep, and each of
  // them holds its own copy of the pointer.
  auto answered = std::make_shared<bool>(false);
  RunLoop::main().post([url, answered] {
    auto screen = ScreenDriver().visibleController();
    auto upload = std::make_shared<UIButton>(UIButton::ButtonType::system);
    upload->setTitle("Upload", UIControlStateNormal);
    upload->setFrame({250, 170, 100, 44});
    upload->addTarget(screen.get(), [url, answered](UIControl&) {
      Timer::scheduledTimer(0.1, true, [](Timer&) {});
      // For these 0.4 seconds no request is in flight and no loader is up, so settle can learn of
      // the upload only from the work waiting on the main loop.
      RunLoop::main().postAfter(0.4, [url, answered] {
        HTTPClient::shared().send(URLRequest(url, "POST"), [answered](HTTPReply) { *answered = true; });
      });
    }, UIControlEventTouchUpInside);
    screen->view()->addSubview(upload);
  });
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(launch({"--script", writeScript("tap Upload\nsettle\n")}), 0) << errors.str();
  const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
  EXPECT_TRUE(*answered) << "settle returned before the upload was answered";
  // Exactly one request also shows that the button was tapped once.
  EXPECT_EQ(backEnd.requests().size(), 1u);
  // The upload needs little more than 0.4 seconds. Waiting for the repeating timer would use up
  // the whole default allowance, so half of it separates the two cases clearly.
  EXPECT_LT(waited.count(), defaultSettleSeconds / 2) << "the repeating timer held the screen";
}

// A presented screen takes every touch meant for what lies under it: a script that taps through
// it stops there, naming it.
TEST_F(ConsoleHostTest, AScriptThatTapsThroughACoveringScreenStopsThere) {
  testing_support::registerTestScene();
  RunLoop::main().post([] {
    auto lock = std::make_shared<UIViewController>();
    auto label = std::make_shared<UILabel>(CGRect{20, 100, 300, 30});
    label->setText("Enter personal passcode");
    lock->view()->addSubview(label);
    // This style leaves the presenting screen in place underneath, so "Next" is still there to be
    // found but cannot be touched. The error has to tell that apart from a text that is nowhere.
    lock->modalPresentationStyle = UIModalPresentationStyle::overFullScreen;
    ScreenDriver().visibleController()->present(lock, false);
  });
  EXPECT_EQ(launch({"--script", writeScript("wait-for Enter personal passcode\ntap Next\n")}), 1);
  EXPECT_THAT(errors.str(), HasSubstr(":2: tap Next: No visible view showing \"Next\" (it lies under the presented "
                                      "UIViewController, which takes every touch until it is answered or closed)"));
  // A printed screen must leave out what is covered, or a script's author would take those
  // controls for reachable ones.
  EXPECT_THAT(output.str(), testing::Not(HasSubstr("TestSceneController")));
}

TEST_F(ConsoleHostTest, ScriptStopsWithAReasonAtACommandThatCannotBeDone) {
  testing_support::registerTestScene();
  // The reason is matched as a part of the error text; where it ends in a line break, it also
  // fixes the end of the message.
  struct Case {
    std::string commands;
    std::string reason;
  };
  for (const auto& [commands, reason] : std::vector<Case>{
           {"tap Next\ntap Missing\ntap Next\n", ":2: tap Missing: No visible view showing \"Missing\"\n"},
           {"alert OK\n", ":1: alert OK: No alert is showing\n"},
           {"wait soon\n", ":1: wait soon: wait needs a number of seconds, not \"soon\"\n"},
           {"wait nan\n", ":1: wait nan: wait needs a number of seconds, not \"nan\"\n"},
           {"background -1\n", ":1: background -1: background needs a number of seconds, not \"-1\"\n"},
           {"background inf\n", ":1: background inf: background needs a number of seconds, not \"inf\"\n"},
           {"background\n", ":1: background: background needs a number of seconds, not \"\"\n"},
           {"wait-for\n", ":1: wait-for: wait-for needs a text and may name the seconds it allows"},
           {"wait-for \"Row 3\n", ":1: wait-for \"Row 3: wait-for needs a text"},
           {"wait-for \"Row 3\" soon\n", ":1: wait-for \"Row 3\" soon: wait-for needs a text"},
           {"done\n", ":1: done: No field is being edited"},
           {"type #name Ada\ndone\ndone\n", ":3: done: No field is being edited"},
           {"delete 1\n", ":1: delete 1: No field has the focus for the delete key"},
           {"type #name Ada\ndelete 0\n", ":2: delete 0: delete needs how many times to press the delete key"},
           {"type #name Ada\ndelete\n", ":2: delete: delete needs how many times"},
           {"type #name Ada\ndelete 2x\n", ":2: delete 2x: delete needs how many times"},
           {"swipe left\n", ":1: swipe left: Unknown command \"swipe\""}}) {
    // Emptied for each case, so that the reason left by the one before cannot satisfy this one.
    output.str("");
    errors.str("");
    UIApplication::shared().reset();
    EXPECT_EQ(launch({"--script", writeScript(commands)}), 1) << commands;
    EXPECT_THAT(errors.str(), HasSubstr(reason));
  }
}

// `delete` is the keyboard's delete key in the field being typed into: each press asks the screen,
// then changes the text, as a key typed does; more presses than characters leave the field empty.
TEST_F(ConsoleHostTest, DeleteCorrectsAndEmptiesTheFocusedField) {
  testing_support::registerTestScene();
  // "Ada Lovelace" has 12 characters, so 9 presses leave "Ada". Typing again adds to what the
  // field holds, and "m" makes it "Adam".
  ASSERT_EQ(launch({"--script", writeScript("type #name Ada Lovelace\ndelete 9\ntype #name m\ntap Next\n")}), 0)
      << errors.str();
  EXPECT_THAT(output.str(), HasSubstr("UILabel \"Details for Adam\""));

  output.str("");
  errors.str("");
  UIApplication::shared().reset();
  // Five presses on the two characters of "42": the three extra ones must do nothing and must not
  // fail the script.
  ASSERT_EQ(launch({"--script", writeScript("type #name 42\ndelete 5\ntap Next\n")}), 0) << errors.str();
  // The closing quote straight after the space proves that the name is empty.
  EXPECT_THAT(output.str(), HasSubstr("UILabel \"Details for \""));
}

// A loader takes the touches that land on it, and only those: a touch beside it lands at once, one
// on it waits until it goes.
TEST_F(ConsoleHostTest, ATouchWaitsOnlyForTheLoaderItLandsOn) {
  testing_support::registerTestScene();
  RunLoop::main().post([] {
    // The cast gives access to the scene's rows, so that the loader can be put on the list alone
    // and not on the whole screen.
    auto scene = std::dynamic_pointer_cast<testing_support::TestSceneController>(ScreenDriver().visibleController());
    ProgressHUD::showAdded(scene->rows, false)->label()->setText("Loading rows");
    std::weak_ptr<UIView> rows = scene->rows;
    // Takes the loader away while the script is running; the tap on row 3 can land only after
    // that.
    RunLoop::main().postAfter(0.5, [rows] {
      if (auto view = rows.lock()) ProgressHUD::hide(*view, false);
    });
  });
  ASSERT_EQ(launch({"--script", writeScript("wait-for Loading rows\ntap #reminders\ntap Row 3\n")}), 0)
      << errors.str();
  const std::string shown = output.str();
  // Cuts out what was printed between the two taps. The loader must still be in it, which shows
  // that the first tap did not wait for the loader to go.
  const std::string switched = shown.substr(shown.find("> tap #reminders"), shown.find("> tap Row 3") - shown.find("> tap #reminders"));
  EXPECT_THAT(switched, HasSubstr("Loading rows")) << "the switch beside the loader took its touch at once";
  const std::string picked = shown.substr(shown.find("> tap Row 3"));
  EXPECT_THAT(picked, HasSubstr("Picked row 3"));
  EXPECT_THAT(picked, testing::Not(HasSubstr("Loading rows")));
}

TEST_F(ConsoleHostTest, WaitForReturnsOnceTheTextShowsAndFailsWithTheScreenWhenItDoesNot) {
  testing_support::registerTestScene();
  // The next screen comes a little later, as a reply from the network would bring it.
  RunLoop::main().postAfter(0.2, [] { ScreenDriver().tap("Next"); });
  const auto started = std::chrono::steady_clock::now();
  // A last word that is a number is the time allowed; in quotes it is part of the text.
  ASSERT_EQ(launch({"--script", writeScript("wait-for Details for 30\nback\ntap #leave\nwait-for \"Leave the study?\"\n"
                                            "alert Stay\ntap Row 3\nwait-for \"Picked row 3\" 1\n")}),
            0)
      << errors.str();
  const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
  // The first command reads as the text "Details for" with 30 seconds allowed. Staying under 30
  // for the whole script rules out a wait that sits out its time.
  EXPECT_LT(waited.count(), 30) << "each wait ends when its text shows, not after its time";
  EXPECT_THAT(output.str(), HasSubstr("> wait-for Details for 30\nUINavigationController [TestSceneController > "
                                      "TestDetailController]\n"));

  output.str("");
  errors.str("");
  UIApplication::shared().reset();
  EXPECT_EQ(launch({"--script", writeScript("tap Next\nwait-for Nowhere 0.2\ntap Next\n")}), 1);
  EXPECT_THAT(errors.str(), HasSubstr(":2: wait-for Nowhere 0.2: \"Nowhere\" did not appear within 0.2 seconds; the "
                                      "screen shows:\nUINavigationController [TestSceneController > TestDetailController]\n"));
  EXPECT_THAT(errors.str(), HasSubstr("Details for"));
}

TEST_F(ConsoleHostTest, ConsoleReportsFailuresAndGoesOnUntilQuit) {
  testing_support::registerTestScene();
  // The tap after quit must not be read as a command, and the failing first line must not end the
  // session, unlike in a script.
  input.str("tap Nowhere\ntap Next\nquit\ntap Next\n");
  ASSERT_EQ(launch({"--console"}), 0);
  const std::string shown = output.str();
  // In a console session errors go to the output, between the prompts, and the command is not
  // echoed: the message follows "> " directly.
  EXPECT_THAT(shown, HasSubstr("> error: No visible view showing \"Nowhere\"\n> "));
  EXPECT_THAT(shown, HasSubstr("TestDetailController \"Detail\""));
  EXPECT_EQ(UIApplication::shared().keyWindow(), nullptr);  // the launched app is gone with its host
}

// Notes the order of the scene's life-cycle calls and checks the states inside the calls
// themselves, since they have moved on by the time the test can look.
class RecordingSceneDelegate : public UIWindowSceneDelegate {
 public:
  // The window is built here, as a real scene delegate would do it. The scene still counts as
  // unattached during this call and becomes active only later.
  void willConnectTo(UIWindowScene& scene) override {
    calls.push_back("connect");
    window = std::make_shared<UIWindow>();
    window->setRootViewController(testing_support::makeTestScene());
    window->makeKeyAndVisible();
    EXPECT_EQ(scene.activationState, UIWindowScene::ActivationState::unattached);
  }
  void sceneWillEnterForeground(UIWindowScene&) override { calls.push_back("foreground at " + secondsOnTheClock()); }
  // Both the scene and the application must already report the new state when the delegate is told
  // of it.
  void sceneDidBecomeActive(UIWindowScene& scene) override {
    calls.push_back("active");
    EXPECT_EQ(scene.activationState, UIWindowScene::ActivationState::foregroundActive);
    EXPECT_EQ(UIApplication::shared().applicationState, UIApplication::State::active);
  }
  void sceneWillResignActive(UIWindowScene&) override { calls.push_back("resign"); }
  void sceneDidEnterBackground(UIWindowScene& scene) override {
    calls.push_back("background at " + secondsOnTheClock());
    EXPECT_EQ(scene.activationState, UIWindowScene::ActivationState::background);
    EXPECT_EQ(UIApplication::shared().applicationState, UIApplication::State::background);
  }
  // The cast drops the fraction, so 1600.5 is written as "1600".
  static std::string secondsOnTheClock() { return std::to_string(static_cast<long>(Date::now().timeIntervalSince1970())); }
  std::vector<std::string> calls;
};

// The scene delegate is created along with this object, even if the launch is to be stopped, so
// that a test can check that it was never called.
class RecordingAppDelegate : public UIApplicationDelegate {
 public:
  bool didFinishLaunching(UIApplication&) override { return finishes; }
  std::shared_ptr<UIWindowSceneDelegate> sceneDelegate(UIApplication&) override { return scene; }
  bool finishes = true;
  std::shared_ptr<RecordingSceneDelegate> scene = std::make_shared<RecordingSceneDelegate>();
};

TEST_F(ConsoleHostTest, AppDelegateHandsTheWindowToItsSceneDelegate) {
  // A fixed clock makes the times in the recorded calls predictable.
  useTestClock(Date(1000));
  auto delegate = std::make_shared<RecordingAppDelegate>();
  std::shared_ptr<UIViewController> shownRoot;
  // Headless runs the main loop until it is stopped.
  RunLoop::main().post([&] {
    shownRoot = UIApplication::shared().keyWindow()->rootViewController();
    // Without arguments there is no script whose end would finish the session; unless the loop is
    // stopped here, launch does not return.
    RunLoop::main().stop();
  });
  ASSERT_EQ(launch({}, [&] { return delegate; }), 0) << errors.str();
  EXPECT_EQ(delegate->scene->calls, (std::vector<std::string>{"connect", "foreground at 1000", "active"}));
  // The window the application shows must be the one the scene delegate made, not one the host set
  // up itself.
  EXPECT_EQ(shownRoot, delegate->scene->window->rootViewController());

  delegate = std::make_shared<RecordingAppDelegate>();
  // A delegate that refuses the launch must end it with status 1 before any scene is connected.
  delegate->finishes = false;
  EXPECT_EQ(launch({}, [&] { return delegate; }), 1);
  EXPECT_THAT(errors.str(), HasSubstr("velm-qir: the app delegate stopped the launch\n"));
  EXPECT_TRUE(delegate->scene->calls.empty());
}

// The app is suspended while away: work that falls due meanwhile runs only once it is back.
TEST_F(ConsoleHostTest, BackgroundSendsTheAppAwayForThatLongOnTheClock) {
  useTestClock(Date(1000));
  auto delegate = std::make_shared<RecordingAppDelegate>();
  std::optional<Date> reminderRan;
  // Due at 1060, in the middle of the first stay in the background, which lasts from 1000 to 1600.
  RunLoop::main().postAfter(60, [&] { reminderRan = Date::now(); });
  ASSERT_EQ(launch({"--script", writeScript("background 600\nbackground 0.5\n")}, [&] { return delegate; }), 0)
      << errors.str();
  // The second stay ends at 1600.5, which the recorder writes as 1600; that is why the last three
  // times look alike.
  EXPECT_EQ(delegate->scene->calls,
            (std::vector<std::string>{"connect", "foreground at 1000", "active", "resign", "background at 1000",
                                      "foreground at 1600", "active", "resign", "background at 1600",
                                      "foreground at 1600", "active"}));
  // The reminder is 540 seconds late: it waited for the return and ran before the second stay
  // began. Had it not run at all, the empty optional would compare unequal.
  EXPECT_EQ(reminderRan, Date(1600));
  // 1000 + 600 + 0.5: time spent in the background is all that moved this clock.
  EXPECT_EQ(Date::now(), Date(1600.5));
}

// Leaves sceneDelegate as the base class has it, so the life-cycle news has to arrive through the
// application's own callbacks.
class RecordingSceneLessAppDelegate : public UIApplicationDelegate {
 public:
  void applicationDidBecomeActive(UIApplication&) override { calls.push_back("active"); }
  void applicationWillResignActive(UIApplication&) override { calls.push_back("resign"); }
  void applicationDidEnterBackground(UIApplication&) override { calls.push_back("background"); }
  void applicationWillEnterForeground(UIApplication&) override { calls.push_back("foreground"); }
  std::vector<std::string> calls;
};

TEST_F(ConsoleHostTest, AnAppWithoutScenesHearsOfTheBackgroundThroughItsAppDelegate) {
  useTestClock();
  testing_support::registerTestScene();
  auto delegate = std::make_shared<RecordingSceneLessAppDelegate>();
  ASSERT_EQ(launch({"--script", writeScript("background 10\n")}, [&] { return delegate; }), 0) << errors.str();
  // The launch itself reports just "active", with no "foreground" before it, whereas a scene
  // delegate hears both at its launch.
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"active", "resign", "background", "foreground", "active"}));
}

TEST_F(ConsoleHostTest, WrongArgumentsShowTheUsage) {
  // Status 2 keeps a wrong call of the program apart from a session that failed, which gives 1.
  // The error stream is not emptied between the three launches, so the messages are checked
  // together at the end.
  EXPECT_EQ(launch({"--verbose"}), 2);
  EXPECT_EQ(launch({"--script"}), 2);
  EXPECT_EQ(launch({"--script", "/nonexistent/session.txt"}), 2);
  EXPECT_THAT(errors.str(), HasSubstr("velm-qir: unknown argument --verbose\nusage: velm-qir [--console | --script FILE] [--snapshot FILE]\n"));
  EXPECT_THAT(errors.str(), HasSubstr("velm-qir: cannot read the script /nonexistent/session.txt\n"));
}

// The program itself: a signed-out start shows the access-code gate, and a script stops at the first command
// it cannot carry out, naming it.
TEST_F(ConsoleHostTest, ProgramStopsItsScriptAtTheFirstCommandItCannotCarryOut) {
  // On Linux this link leads to the running test binary. The program is looked for beside the
  // folder that holds it: from build/tests/x one gets build/src/velm-qir.
  const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "src" / "velm-qir";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  const auto script = writeScript("screen\ntap Next\n");
  const auto shown = (dataFolder() / "output.txt").string();
  const auto log = (dataFolder() / "errors.txt").string();
  // Its own data folder, so that a session another run left in the default folder cannot sign it in.
  const std::string command = "VELM_DATA_DIR=" + (dataFolder() / "program").string() + " " + program.string() +
                              " --script " + script + " >" + shown + " 2>" + log;
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code. The code can be read only if the shell
  // ended normally, so that is asserted first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::stringstream printed, said;
  // Inserting the buffer copies the whole file. An empty file only sets the fail bit of the string
  // stream, and str() still gives an empty text.
  printed << std::ifstream(shown).rdbuf();
  said << std::ifstream(log).rdbuf();
  // The access-code gate covers the sign-in screen it is presented over.
  EXPECT_THAT(printed.str(), HasSubstr("VelmSecurityKeyViewController"));
  EXPECT_THAT(printed.str(), testing::Not(HasSubstr("LoginViewController")));
  EXPECT_THAT(said.str(), HasSubstr("session.txt:2: tap Next: No visible view showing \"Next\""));
}

TEST_F(ConsoleHostTest, ACrashRightAfterTheBackgroundOrAnExitLosesNoSetting) {
  testing_support::registerTestScene();
  auto& defaults = UserDefaults::standard();
  // The value comes first and the key second: this stores "gone" under "removed". It is written
  // out now, so that the later removal has to undo something already stored.
  defaults.set("gone", "removed");
  defaults.synchronize();
  // Driven by hand and not through launch, because the settings must be dropped right after the
  // background, before an orderly end could write them.
  LaunchedApp app;
  ASSERT_TRUE(app.launch(nullptr));
  defaults.set(true, "loggedIn");
  defaults.set(Data(50'000, 7), "photo");
  defaults.removeObject("removed");
  // Nothing synchronizes after the three changes above, so going to the background has to write
  // them, the removal included.
  app.spendTimeInBackground(0);
  UserDefaults::resetStandard();  // killed while suspended: the main loop never ran again
  EXPECT_TRUE(defaults.boolForKey("loggedIn"));
  EXPECT_EQ(defaults.dataForKey("photo"), Data(50'000, 7));
  EXPECT_FALSE(defaults.object("removed"));

  defaults.set("set before the end", "last");
  // An empty script ends at once; the setting made just before can reach the store only through
  // the end of the session.
  ASSERT_EQ(launch({"--script", writeScript("")}), 0) << errors.str();
  UserDefaults::resetStandard();
  EXPECT_EQ(defaults.stringForKey("last"), "set before the end");
}


TEST_F(ConsoleHostTest, ObserversHearTheAppLeaveForTheBackgroundAndComeBack) {
  testing_support::registerTestScene();
  // Declared before the observers and the app, so it is destroyed after them; the handlers hold it
  // by reference.
  std::vector<std::string> heard;
  auto& center = NotificationCenter::defaultCenter();
  auto left = center.addObserver(UIApplicationDidEnterBackgroundNotification, nullptr,
                                 [&](const Notification&) { heard.push_back("background"); });
  auto back = center.addObserver(UIApplicationWillEnterForegroundNotification, nullptr,
                                 [&](const Notification&) { heard.push_back("foreground"); });
  // Created after the observers are in place, so that a notification sent during the launch would
  // be heard and fail the check for an empty list.
  LaunchedApp app;
  ASSERT_TRUE(app.launch(nullptr));
  EXPECT_TRUE(heard.empty());  // a cold launch does not come back from anywhere
  app.spendTimeInBackground(0);
  EXPECT_EQ(heard, (std::vector<std::string>{"background", "foreground"}));
}
}  // namespace
}  // namespace platform
