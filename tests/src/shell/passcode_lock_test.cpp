// The passcode lock after ten minutes away, over whatever the participant left open, and the way
// out of it by signing out.
#include "platform/foundation/user_defaults.h"
#include "platform/security/keychain.h"
#include "platform/ui/application.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "src/app/set_passcode_view_controller.h"
#include "src/app/side_bar_view_controller.h"
#include "src/base/alerts.h"
#include "src/base/app_config.h"
#include "src/base/encryption.h"
#include "src/base/session_store.h"
#include "src/base/top_most_view_controller.h"
#include "src/components/custom_web_view_controller.h"
#include "src/components/u_date_picker.h"
#include "src/shell/app_scenes.h"
#include "src/shell/scene_delegate.h"
#include "tests/src/app/shell_test.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/reply_fixture.h"
#include "tests/support/test_back_end.h"

namespace app {
namespace {

using platform::UIViewController;

// Drives a SceneDelegate through its foreground and background calls on a test clock, with a
// scripted back end, and checks what the window shows while the passcode lock is up and after it
// goes. The fixture stores a signed-in session, starts the scene and answers the first lock with
// this passcode, so each test body begins unlocked. From there awayTenMinutes brings the lock
// back, lock() finds it at the front of the presented screens and unlock() answers it. The tests
// cover screens left open, questions asked behind the lock, signing out on it and the reads of the
// task list.
constexpr const char* passcode = "2580";

class PasscodeLockTest : public ShellTest {
 protected:
  // The whole session (flag, user id, enrolment, token, passcode) is stored before the scene
  // connects, because the start decides from it what to show. If the lock does not come up, the
  // fatal assertion in unlock() fails the set-up and GoogleTest does not run the test body.
  void SetUp() override {
    ShellTest::SetUp();
    // A copy of the whole shared configuration, taken before the base URL changes, so that
    // TearDown can put it back.
    saved_ = AppConfig::shared();
    AppConfig::shared().apiBaseURL = backEnd.baseURL() + "api/";
    clock = &useTestClock();
    auto& defaults = platform::UserDefaults::standard();
    defaults.set(true, SessionKey::loggedIn);
    defaults.set(std::int64_t{7}, SessionKey::userId);
    markEnrolmentFinished();
    SessionStore::setAccessToken("token-7");
    platform::Keychain::standard().set(Encryption::shared().encrypt(passcode), KeychainItem::appPasscode);
    beforeStart();
    scene.willConnectTo(windowScene);
    scene.sceneWillEnterForeground(windowScene);
    pass();
    unlock();
  }
  // The last point at which a derived fixture can register scenes or script replies in time for
  // the start: the session is stored, but the scene is not yet connected.
  virtual void beforeStart() {}
  // The configuration is shared by the whole process. Left as it is, later tests would call the
  // address of a back end that has gone.
  void TearDown() override {
    AppConfig::shared() = saved_;
    ShellTest::TearDown();
  }

  // Lets animations and posted work finish.
  void pass(double seconds = 1) {
    // Time moves first, so that settle can run what has become due. pass(30) is one advance and
    // one settle, not thirty.
    clock->advance(seconds);
    settle();
  }
  // Advances by exactly the limit, so the tests also require that an absence of just that length
  // locks. The resign call comes first because the absence is counted from it.
  void awayTenMinutes() {
    scene.sceneWillResignActive(windowScene);
    clock->advance(SceneDelegate::lockAfterSeconds);
    scene.sceneWillEnterForeground(windowScene);
    pass();
  }
  // Follows presented screens only. A screen pushed on the navigation stack is not reached, and
  // with nothing presented the result is the root itself. The window must already have a root.
  std::shared_ptr<UIViewController> frontMost() const {
    auto front = scene.window->rootViewController();
    while (auto presented = front->presentedViewController()) front = presented;
    return front;
  }
  // Null unless the passcode screen itself is at the very front, so an alert over the lock also
  // counts as no lock. A passcode screen pushed for setting or changing the code is not mistaken
  // for it, since frontMost does not look into the navigation stack.
  std::shared_ptr<SetPasscodeViewController> lock() const {
    auto front = std::dynamic_pointer_cast<SetPasscodeViewController>(frontMost());
    return front && front->isFromNewUser == false ? front : nullptr;
  }
  void unlock() {
    auto shown = lock();
    ASSERT_TRUE(shown);
    // One digit to each box, "2" in the first and "0" in the last, so the constant must keep at
    // least four characters.
    for (std::size_t i = 0; i < 4; ++i) shown->passcodeTextFields[i]->setText(std::string(1, passcode[i]));
    shown->submitBtn->simulateTap();
    pass();
  }
  std::shared_ptr<platform::UINavigationController> rootNavigation() const {
    return std::dynamic_pointer_cast<platform::UINavigationController>(scene.window->rootViewController());
  }
  // Lists titles from the root outwards, the front alert last, and passes over presented screens
  // that are not alerts. Each alert met here must have a title, as it is dereferenced.
  std::vector<std::string> alertTitles() const {
    std::vector<std::string> titles;
    for (auto shown = scene.window->rootViewController()->presentedViewController(); shown;
         shown = shown->presentedViewController()) {
      if (auto alert = std::dynamic_pointer_cast<platform::UIAlertController>(shown)) titles.push_back(*alert->title());
    }
    return titles;
  }

  // Counts exact matches, so the path must be written as the back end records it, with its leading
  // slash.
  int requestsTo(const std::string& path) const {
    int count = 0;
    for (const auto& request : backEnd.requests()) count += request.path == path;
    return count;
  }

  // Declared before `scene`, and so destroyed after it: the back end is still there while the
  // delegate and its window go.
  testing_support::TestBackEnd backEnd;
  platform::TestClock* clock = nullptr;
  SceneDelegate scene;
  platform::UIWindowScene windowScene;

 private:
  AppConfig saved_;
};

// A screen the participant left open over the signed-in root, and the one they see of it.
struct LeftOpen {
  // Also used as the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // Returns the screen that must be topmost once it is open; the test compares this pointer before
  // and after the lock.
  std::function<std::shared_ptr<UIViewController>(platform::UINavigationController& root,
                                                  testing_support::TestBackEnd& backEnd)>
      open;
  friend void PrintTo(const LeftOpen& row, std::ostream* out) { *out << row.name; }
};

// The conditional selects one of the two flags and raises it, leaving the other at its default.
// This is done before the push so that the view loads with it.
std::shared_ptr<UIViewController> pushedPasscodeScreen(platform::UINavigationController& root, bool fromSettings) {
  auto screen = platform::UIStoryboard::named("Main")->instantiateViewController<SetPasscodeViewController>(
      "SetPasscodeViewController");
  (fromSettings ? screen->isFromSettings : screen->isFromNewUser) = true;
  root.pushViewController(screen, true);
  return screen;
}

std::shared_ptr<UIViewController> presented(platform::UINavigationController& root,
                                            const std::shared_ptr<UIViewController>& screen) {
  root.present(screen, true);
  return screen;
}

// The rows differ in how the screen gets there: pushed on the stack, presented over the root,
// shown by its own method, or raised as an alert. The lock has to come up over each and give it
// back.
const LeftOpen leftOpen[] = {
    {"PasscodeBeingSet", [](auto& root, auto&) { return pushedPasscodeScreen(root, false); }},
    {"PasscodeBeingChanged", [](auto& root, auto&) { return pushedPasscodeScreen(root, true); }},
    {"SideMenu",
     [](auto& root, auto&) {
       return presented(root, platform::UIStoryboard::named("Main")->instantiateViewController("SideBarViewController"));
     }},
    {"WebPage",
     [](auto& root, auto& backEnd) {
       // A page that loads here: one that failed would put its alert over the page.
       backEnd.reply("GET", "privacy", testing_support::ScriptedReply(200, "<p>Privacy</p>").typed("text/html"));
       auto page = platform::UIStoryboard::named("Main")->instantiateViewController<CustomWebViewController>(
           "CustomWebViewController");
       page->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
       page->url = backEnd.baseURL() + "privacy";
       return presented(root, page);
     }},
    {"DateSheet",
     [](auto& root, auto&) {
       auto sheet = UDatePicker::make(root.view()->frame());
       sheet->show(root);
       return std::static_pointer_cast<UIViewController>(sheet);
     }},
    {"Alert",
     [](auto& root, auto&) {
       // The alert is made inside showAlert, so the row reads it back from the root, where it must
       // already be presented.
       showAlert("Your answers are saved", "", "OK");
       return root.presentedViewController();
     }},
};

class LockOverScreenTest : public PasscodeLockTest, public testing::WithParamInterface<LeftOpen> {};

// Compares pointers, not classes, so a new screen of the same kind put up after the unlock would
// fail.
TEST_P(LockOverScreenTest, StaysUntilThePasscodeAndReturnsToTheSameScreen) {
  auto root = rootNavigation();
  ASSERT_TRUE(root);
  const auto screen = GetParam().open(*root, backEnd);
  pass();
  ASSERT_TRUE(screen);
  ASSERT_EQ(topMostViewController(root), screen) << "open before the lock";

  awayTenMinutes();
  auto shown = lock();
  ASSERT_TRUE(shown) << "the lock comes up over it";
  pass(30);
  EXPECT_EQ(lock(), shown) << "and stays";
  EXPECT_FALSE(shown->submitBtn->isHidden());

  unlock();
  EXPECT_FALSE(lock());
  EXPECT_EQ(topMostViewController(scene.window->rootViewController()), screen) << "back where the participant was";
}

INSTANTIATE_TEST_SUITE_P(Screens, LockOverScreenTest, testing::ValuesIn(leftOpen),
                         [](const auto& info) { return std::string(info.param.name); });

// Three requests made behind the lock must end as two alerts: the repeated question once, then the
// sheet. Comparing the whole list checks number and order together.
TEST_F(PasscodeLockTest, WhatTheScreensAskBehindTheLockComesUpOnceAfterIt) {
  auto home = topMostViewController(scene.window->rootViewController());
  ASSERT_TRUE(home);
  awayTenMinutes();
  ASSERT_TRUE(lock());
  // A reply that came twice behind the lock asks its question twice; a sheet is asked for too.
  for (int i = 0; i < 2; ++i) {
    showAlertWithTwoActions("Do you agree to allow the app to sync Apple health data automatically?", "", "YES", {},
                            "NO", {});
  }
  presentChoices(*home, ChoiceStyle::actionSheet, "Save the affected area?", std::nullopt,
                 {AlertChoice{"Continue", {}}, AlertChoice{"Cancel", {}, AlertChoice::Role::cancel}});
  pass();
  EXPECT_TRUE(lock()) << "nothing comes over the passcode boxes";

  unlock();
  EXPECT_EQ(alertTitles(), (std::vector<std::string>{
                               "Do you agree to allow the app to sync Apple health data automatically?",
                               "Save the affected area?"}));
}

TEST_F(PasscodeLockTest, SignOutOnTheLockShowsNothingSignedInWhileTheBackEndIsSlow) {
  // The delay leaves a stretch between the tap and the reply in which the window can be examined.
  backEnd.reply("POST", "/api/logout", testing_support::ScriptedReply(200, R"({"data":{}})").delayedBy(1));
  const auto home = rootNavigation()->topViewController();
  // Makes sure `home` is the tabs; otherwise finding it out of the window later would prove
  // nothing.
  ASSERT_TRUE(std::dynamic_pointer_cast<platform::UITabBarController>(home));
  awayTenMinutes();
  auto shown = lock();
  ASSERT_TRUE(shown);
  shown->signoutBtnOutlt->simulateTap();

  // At once, before any reply: sign-in alone in the window, the session gone.
  const auto signInAlone = [&, tabs = std::weak_ptr<UIViewController>(home), lockShown = std::weak_ptr<UIViewController>(shown)] {
    auto root = rootNavigation();
    // A screen counts as gone when it is destroyed, its view is not loaded, or its view is in no
    // window. isViewLoaded is asked first because asking for the view would load it.
    for (const auto& gone : {tabs.lock(), lockShown.lock()}) {
      if (gone && gone->isViewLoaded() && gone->view()->window()) return false;
    }
    // The stack must hold the sign-in screen alone, and frontMost() == root means nothing is
    // presented over it.
    return root && root->viewControllers().size() == 1 && doubleName(root->topViewController()) == "LoginViewController" &&
           frontMost() == root;
  };
  EXPECT_TRUE(signInAlone());
  EXPECT_FALSE(platform::UserDefaults::standard().boolForKey(SessionKey::loggedIn));
  EXPECT_FALSE(SessionStore::storedAccessToken());

  // While the reply is on its way, and after it.
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] {
    // Sits inside the polled condition, so the window is examined at every poll until the logout
    // is logged, not just at the end.
    EXPECT_TRUE(signInAlone());
    return loggedLineContaining("Logout message:");
  }));
  ASSERT_EQ(backEnd.requests().size(), 1u);
  EXPECT_EQ(backEnd.requests()[0].path, "/api/logout");
  // The stored token was already gone before the reply came, yet the request must still carry it,
  // so it has to be taken before the session is cleared.
  EXPECT_EQ(backEnd.requests()[0].headers.value("Authorization"), "Bearer token-7") << "the session it ends";
  EXPECT_TRUE(signInAlone());
}

// The real home screen under the tabs, answered by the back end.
class StartTest : public PasscodeLockTest {
 protected:
  static constexpr const char* taskList = "/api/qir/patient/task-list";
  // The real scenes are registered first and the double second, so that DataViewController is the
  // double while home stays real. The task list is scripted here because home asks for it as soon
  // as the scene starts.
  void beforeStart() override {
    registerAppScenes();
    registerDouble("Main", "DataViewController");
    backEnd.reply("GET", taskList, testing_support::ScriptedReply(200, testing_support::replyFixture("GetTaskList")));
  }
  static constexpr const char* healthQuestion = "Do you agree to allow the app to sync Apple health data automatically?";
};

TEST_F(StartTest, AStartReadsTheTaskListAgainAtTheUnlockAndAsksAboutHealthDataOnce) {
  // Set up has started the program behind its lock and unlocked it: home read as it first showed
  // and again as the lock went, and asks once, after the read it is seen for.
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] {
    // Replies arrive through the main loop while the app's timers follow the test clock, so each
    // poll also moves the clock on by a second.
    clock->advance(1);
    return alertTitles() == std::vector<std::string>{healthQuestion};
  }));
  pass(30);
  EXPECT_EQ(requestsTo(taskList), 2);
  EXPECT_EQ(alertTitles(), std::vector<std::string>{healthQuestion}) << "asked once";
  std::dynamic_pointer_cast<platform::UIAlertController>(frontMost())->simulateTapAction("NO");
  pass(30);
  EXPECT_TRUE(alertTitles().empty());

  // The lock after ten minutes away covers home without taking it away; nothing is read behind
  // it. When it goes, home appears again and reads what changed while the participant was away.
  const int before = requestsTo(taskList);
  awayTenMinutes();
  pass(30);
  EXPECT_EQ(requestsTo(taskList), before);
  unlock();
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] {
    clock->advance(1);
    return requestsTo(taskList) == before + 1 && !alertTitles().empty();
  }));
  // Another thirty seconds would bring out a second read or a repeated question, which a check at
  // the first match would miss.
  pass(30);
  EXPECT_EQ(requestsTo(taskList), before + 1);
  EXPECT_EQ(alertTitles(), std::vector<std::string>{healthQuestion}) << "the declined question comes with the new list";
}

}  // namespace
}  // namespace app
