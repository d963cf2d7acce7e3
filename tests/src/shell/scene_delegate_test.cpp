/*
 * Puts a real SceneDelegate through cold starts and spells away, then checks which screen the
 * participant meets: tab bar, study list, sign-in or passcode lock. The stored session decides the
 * first screen, so tests seed preferences and keychain before coldStart, and a test clock measures
 * the time spent away. Results are read from the live presentation chain, starting at the window's
 * root and ending at whatever covers everything else. Preferences and keychain are reached through
 * shared instances, so the delegate under test reads exactly what a test wrote.
 */
#include "src/shell/scene_delegate.h"

#include "platform/foundation/user_defaults.h"
#include "platform/security/keychain.h"
#include "platform/ui/application.h"
#include "platform/ui/controllers/alert_controller.h"
#include "src/base/encryption.h"
#include "src/base/session_store.h"
#include "src/base/alerts.h"
#include "src/app/set_passcode_view_controller.h"
#include "src/app/tab_bar_controller.h"
#include "tests/platform/foundation/exhausted_descriptors.h"
#include "tests/src/app/shell_test.h"

namespace app {
namespace {

using platform::Keychain;
using platform::UINavigationController;
using platform::UserDefaults;

class SceneDelegateTest : public ShellTest {
 protected:
  // A signed-in phone keeps the participant's passcode; the test without one removes it.
  void SetUp() override {
    ShellTest::SetUp();
    // Stored enciphered, the form the lock's check works with: typing 2580 opens the lock, while
    // 9999 and 2581 are refused.
    Keychain::standard().set(Encryption::shared().encrypt("2580"), KeychainItem::appPasscode);
  }
  // Connects the scene and brings it to the front, as a cold start does.
  void coldStart() {
    // Connecting comes first because the helpers below need the window and its root controller to
    // exist; settle() then runs before a test looks at the screen.
    scene.willConnectTo(windowScene);
    scene.sceneWillEnterForeground(windowScene);
    settle();
  }
  // An enrolled participant's cold start, the lock it brings answered.
  void startEnrolledAndUnlocked() {
    UserDefaults::standard().set(true, SessionKey::loggedIn);
    markEnrolmentFinished();
    coldStart();
    // Dismissed directly instead of by typing the code, so tests of later absences don't depend on
    // the passcode check. It needs the passcode SetUp stored: without one the start ends at
    // sign-in and lockShown() is null.
    lockShown()->dismiss(false);
    settle();
  }
  // Time away runs from resigning active to the return to the foreground; sceneDidEnterBackground
  // is not called. The clock must be the one from useTestClock, installed before the start, so
  // that the seconds advanced here are the ones the delegate measures.
  void awayFor(platform::TestClock& clock, double seconds) {
    scene.sceneWillResignActive(windowScene);
    clock.advance(seconds);
    scene.sceneWillEnterForeground(windowScene);
    settle();
  }
  // Null both when there is no window and when its root is another kind of controller, so one
  // ASSERT_TRUE on the result covers both.
  std::shared_ptr<UINavigationController> rootNavigation() const {
    return scene.window ? std::dynamic_pointer_cast<UINavigationController>(scene.window->rootViewController())
                        : nullptr;
  }
  // Follows the presentations to their end: with a root presenting a modal that presents the lock,
  // the result is the lock. Needs a connected scene, as the window is dereferenced unchecked.
  std::shared_ptr<platform::UIViewController> frontMost() const {
    auto front = scene.window->rootViewController();
    while (auto presented = front->presentedViewController()) front = presented;
    return front;
  }
  // Sees the lock only when nothing covers it. With one of the lock's alerts on top this is null
  // although the lock is still up, so such a test has to walk the chain itself.
  std::shared_ptr<SetPasscodeViewController> lockShown() const {
    return std::dynamic_pointer_cast<SetPasscodeViewController>(frontMost());
  }
  // Types the four digits into the lock's boxes and taps Submit.
  void enterPasscode(SetPasscodeViewController& lock, const std::string& digits) {
    // Expects four characters: "2580" fills the boxes with 2, 5, 8 and 0. With "258" the last box
    // would get empty text, and anything shorter makes substr throw.
    for (std::size_t field = 0; field < 4; ++field) lock.passcodeTextFields[field]->setText(digits.substr(field, 1));
    lock.submitBtn->simulateTap();
    settle();
  }

  SceneDelegate scene;
  platform::UIWindowScene windowScene;
};

TEST_F(SceneDelegateTest, SignedInColdStartShowsTheTabBarAndLocksAtOnce) {
  UserDefaults::standard().set(true, SessionKey::loggedIn);
  markEnrolmentFinished();
  Keychain::standard().set(Encryption::shared().encrypt("2580"), KeychainItem::appPasscode);
  // Enciphered from a known word, so that a log line carrying the deciphered value can be searched
  // for at the end of the test.
  Keychain::standard().set(Encryption::shared().encrypt("YES"), KeychainItem::isHomeScreenVisited);
  coldStart();

  auto navigation = rootNavigation();
  ASSERT_TRUE(navigation);
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  EXPECT_TRUE(std::dynamic_pointer_cast<TabBarController>(navigation->topViewController()));
  EXPECT_EQ(platform::UIApplication::shared().keyWindow(), scene.window);
  // No time has passed on any clock here: the lock comes from the start itself, not from the
  // ten-minute rule.
  auto lock = lockShown();
  ASSERT_TRUE(lock);
  EXPECT_EQ(lock->modalPresentationStyle, platform::UIModalPresentationStyle::fullScreen);
  EXPECT_EQ(lock->isFromNewUser, false);
  EXPECT_TRUE(Keychain::standard().get(KeychainItem::isHomeScreenVisited)) << "read, not removed";
  EXPECT_FALSE(loggedLineContaining("YES")) << "nothing deciphered is printed";
}

// Differs from the test above in leaving enrolment unmarked, which changes the screen under the
// lock but not the lock.
TEST_F(SceneDelegateTest, ASignedInStartWithEnrolmentUnfinishedOpensTheStudyListBehindTheLock) {
  UserDefaults::standard().set(true, SessionKey::loggedIn);
  Keychain::standard().set(Encryption::shared().encrypt("2580"), KeychainItem::appPasscode);
  coldStart();

  auto navigation = rootNavigation();
  ASSERT_TRUE(navigation);
  EXPECT_EQ(doubleName(navigation->topViewController()), "ListOfStudiesViewController");
  EXPECT_TRUE(lockShown()) << "the list waits behind the passcode";

  LogoutViewModel().clearUserSession();
  EXPECT_FALSE(isEnrolmentFinished());
}

// Whoever holds the phone could choose the code of a session kept without one: its owner signs in
// again instead, enrolled or not.
TEST_F(SceneDelegateTest, ASignedInStartWithoutAPasscodeEndsTheSessionAtSignIn) {
  Keychain::standard().remove(KeychainItem::appPasscode);
  // Both passes use the same scene. The flag must be set again each time because the pass before
  // ends with loggedIn false.
  for (const bool enrolled : {false, true}) {
    UserDefaults::standard().set(true, SessionKey::loggedIn);
    if (enrolled) markEnrolmentFinished();
    coldStart();

    auto navigation = rootNavigation();
    ASSERT_TRUE(navigation);
    EXPECT_EQ(doubleName(navigation->topViewController()), "LoginViewController") << enrolled;
    EXPECT_FALSE(lockShown()) << "no lock asks for a code never set";
    EXPECT_FALSE(UserDefaults::standard().boolForKey(SessionKey::loggedIn));
  }
}

struct SignedOutCase {
  const char* name;
  // nullopt writes nothing, which leaves the key missing rather than false.
  std::optional<platform::PropertyValue> loggedIn;
  // True just for a stored boolean false. The other values also lead to sign-in but leave the
  // keychain item where it was.
  bool keychainItemRemoved;
  // Names the case in test listings instead of dumping its bytes.
  friend void PrintTo(const SignedOutCase& row, std::ostream* out) { *out << '"' << row.name << '"'; }
};

class SignedOutStartTest : public SceneDelegateTest, public testing::WithParamInterface<SignedOutCase> {};

TEST_P(SignedOutStartTest, ShowsSignInWithTheAccessCodeGateAndNeverLocks) {
  auto& clock = useTestClock();
  if (GetParam().loggedIn) UserDefaults::standard().set(*GetParam().loggedIn, SessionKey::loggedIn);
  // Only the item's presence is checked afterwards, so its text need not be real cipher output.
  Keychain::standard().set("enciphered", KeychainItem::isHomeScreenVisited);
  coldStart();

  auto navigation = rootNavigation();
  ASSERT_TRUE(navigation);
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  EXPECT_EQ(doubleName(navigation->topViewController()), "LoginViewController");
  // The gate is presented over the navigation controller while sign-in stays top of its stack,
  // hence the two separate checks.
  auto gate = navigation->presentedViewController();
  EXPECT_EQ(doubleName(gate), "VelmSecurityKeyViewController");
  EXPECT_EQ(gate->modalPresentationStyle, platform::UIModalPresentationStyle::overFullScreen);
  EXPECT_EQ(Keychain::standard().get(KeychainItem::isHomeScreenVisited).has_value(),
            !GetParam().keychainItemRemoved);
  EXPECT_TRUE(loggedLineContaining("Passcode is valid false"));
  EXPECT_FALSE(scene.isUserLoggIn);

  // An hour is six times the limit that locks a signed-in participant, so the absence of a lock
  // here comes from being signed out.
  awayFor(clock, 3600);
  EXPECT_FALSE(lockShown());
}

// The text "true" and the number 1 count as signed out: only a real boolean true signs in. The
// names become part of the test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    LoggedInValues, SignedOutStartTest,
    testing::Values(SignedOutCase{"False", platform::PropertyValue(false), true},
                    SignedOutCase{"Missing", std::nullopt, false},
                    SignedOutCase{"Text", platform::PropertyValue("true"), false},
                    SignedOutCase{"Number", platform::PropertyValue(1), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneDelegateTest, AValidAccessCodeSkipsTheGate) {
  UserDefaults::standard().set(true, SessionKey::isVelmPasscodeValid);
  coldStart();
  EXPECT_FALSE(rootNavigation()->presentedViewController());
  EXPECT_TRUE(loggedLineContaining("Passcode is valid true"));
}

TEST_F(SceneDelegateTest, LocksAfterTenMinutesAwayNotBefore) {
  auto& clock = useTestClock();
  startEnrolledAndUnlocked();
  ASSERT_FALSE(lockShown());

  // One second short of the limit. The return also clears the recorded time, so the next trip
  // counts from zero: its 600 seconds lock by themselves, not as 599 plus 600.
  awayFor(clock, 599);
  EXPECT_FALSE(lockShown()) << "599 seconds do not lock";
  EXPECT_FALSE(scene.appEnterBackgroundTime);

  awayFor(clock, 600);
  EXPECT_TRUE(lockShown());
}

TEST_F(SceneDelegateTest, TheLockComesOverAnOpenModal) {
  auto& clock = useTestClock();
  startEnrolledAndUnlocked();
  auto modal = std::make_shared<SceneDouble>("Modal");
  modal->modalPresentationStyle = platform::UIModalPresentationStyle::pageSheet;
  scene.window->rootViewController()->present(modal, false);
  settle();

  awayFor(clock, 900);
  auto lock = lockShown();
  ASSERT_TRUE(lock);
  // The root is already presenting the modal, so the lock has to be presented from the end of the
  // chain.
  EXPECT_EQ(lock->presentingViewController(), modal);
}

TEST_F(SceneDelegateTest, TheLockOverAnOpenAlertSpeaksAboveItAndGivesBackTheScreenAndTheAlert) {
  auto& clock = useTestClock();
  startEnrolledAndUnlocked();
  const std::string question = "Do you agree to allow the app to sync Apple health data automatically?";
  showAlertWithTwoActions(question, "", "YES", {}, "NO", {});
  settle();
  auto covered = std::dynamic_pointer_cast<platform::UIAlertController>(frontMost());
  ASSERT_TRUE(covered);
  auto tabs = rootNavigation()->topViewController();

  awayFor(clock, 600);
  auto lock = lockShown();
  ASSERT_TRUE(lock);
  // The lock is full screen, so the tab bar's appearance changes when it arrives and must change
  // back when it goes.
  EXPECT_EQ(tabs->appearance(), platform::UIViewController::Appearance::disappeared) << "hidden by the lock";
  enterPasscode(*lock, "9999");
  auto own = std::dynamic_pointer_cast<platform::UIAlertController>(frontMost());
  ASSERT_TRUE(own);
  EXPECT_EQ(own->title(), "Incorrect Passcode!") << "over the lock, not behind the alert it covers";
  EXPECT_EQ(own->presentingViewController(), lock);
  own->simulateTapAction("Retry");
  settle();
  enterPasscode(*lock, "2580");

  // Compares pointers: a new alert with the same words would not pass. The covered alert itself
  // has to survive the lock.
  EXPECT_EQ(frontMost(), covered) << "the covered alert is back, and nothing of the lock's";
  EXPECT_EQ(tabs->appearance(), platform::UIViewController::Appearance::appeared);
  // Asked again as the screen comes back, it stays one alert.
  showAlertWithTwoActions(question, "", "YES", {}, "NO", {});
  settle();
  EXPECT_EQ(frontMost(), covered);
}

TEST_F(SceneDelegateTest, ALockShowingOneOfItsAlertsIsNotLockedAgain) {
  auto& clock = useTestClock();
  UserDefaults::standard().set(true, SessionKey::loggedIn);
  Keychain::standard().set(Encryption::shared().encrypt("2580"), KeychainItem::appPasscode);
  coldStart();
  auto lock = lockShown();
  ASSERT_TRUE(lock);
  // Submitting with all four boxes empty makes the lock raise its own alert, which then hides it
  // from lockShown().
  lock->submitBtn->simulateTap();
  settle();
  auto alert = std::dynamic_pointer_cast<platform::UIAlertController>(frontMost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Please fill a valid 4 digit Pass code!");

  awayFor(clock, 900);
  // Counts over the whole chain, because the front is the alert and a second lock beneath it would
  // otherwise go unnoticed.
  int locks = 0;
  for (auto shown = scene.window->rootViewController(); shown; shown = shown->presentedViewController()) {
    if (std::dynamic_pointer_cast<SetPasscodeViewController>(shown)) ++locks;
  }
  EXPECT_EQ(locks, 1);
  EXPECT_TRUE(frontMost() == alert) << "the alert stays on top of the one lock";
}

TEST_F(SceneDelegateTest, AlertsOfTheScreensBehindTheLockWaitUntilItIsGone) {
  UserDefaults::standard().set(true, SessionKey::loggedIn);
  markEnrolmentFinished();
  Keychain::standard().set(Encryption::shared().encrypt("2580"), KeychainItem::appPasscode);
  coldStart();
  auto lock = lockShown();
  ASSERT_TRUE(lock);

  // What a home screen without a back end raises while the lock is up.
  showAlert("Request is taking longer than expected.", "", "Retry");
  showAlertWithTwoActions("Do you agree to allow the app to sync Apple health data automatically?", "", "YES", {},
                          "NO", {});
  settle();
  EXPECT_EQ(frontMost(), lock) << "the passcode boxes stay free";

  enterPasscode(*lock, "2581");
  auto own = std::dynamic_pointer_cast<platform::UIAlertController>(frontMost());
  ASSERT_TRUE(own);
  EXPECT_EQ(own->title(), "Incorrect Passcode!") << "the lock's own alert passes";
  own->simulateTapAction("Retry");
  settle();

  // Only the last box changes: the first three still hold 2, 5 and 8 after Retry, so a 0 completes
  // 2580.
  lock->passcodeTextFields[3]->setText("0");
  lock->submitBtn->simulateTap();
  settle();
  EXPECT_FALSE(lockShown());
  // The held alerts come up once the lock is gone, one after the other, in the order asked.
  std::vector<std::string> titles;
  while (auto waiting = std::dynamic_pointer_cast<platform::UIAlertController>(frontMost())) {
    titles.push_back(waiting->title().value_or(""));
    EXPECT_FALSE(waiting->presentedViewController()) << "one alert at a time";
    // Tapping the first button brings up the next held alert. The assertion also ends the test if
    // a tap fails, as the loop would otherwise find the same alert forever.
    ASSERT_TRUE(waiting->simulateTapAction(waiting->actions().front()->title().value_or("")));
    settle();
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Request is taking longer than expected.",
                                              "Do you agree to allow the app to sync Apple health data automatically?"}));
}

TEST_F(SceneDelegateTest, ASignInDuringTheRunArmsTheLockAndASignOutLiftsIt) {
  auto& clock = useTestClock();
  UserDefaults::standard().set(true, SessionKey::isVelmPasscodeValid);
  coldStart();
  // Only the stored flag changes after the start, so the delegate must go by its value at the time
  // of the return, not the one it met at cold start.
  UserDefaults::standard().set(true, SessionKey::loggedIn);
  awayFor(clock, 10);
  EXPECT_FALSE(lockShown()) << "armed, but only ten seconds away";
  awayFor(clock, 601);
  ASSERT_TRUE(lockShown());
  lockShown()->dismiss(false);
  settle();

  // The sign-in screen holds nothing to lock, and the next participant must not meet this
  // participant's passcode.
  UserDefaults::standard().set(false, SessionKey::loggedIn);
  awayFor(clock, 700);
  EXPECT_FALSE(lockShown());
}

TEST_F(SceneDelegateTest, EnteringTheBackgroundSavesPreferencesAFailedSaveLeft) {
  UserDefaults::standard().set("before", "key");
  {
    // Saving fails while no descriptors are left, so "after" exists in memory only. The inner
    // scope gives the descriptors back before the background call tries again.
    foundation_test::ExhaustedDescriptors exhausted;
    UserDefaults::standard().set("after", "key");
  }
  scene.sceneDidEnterBackground(windowScene);
  // Drops the copy in memory, so the value read next must come from what was saved.
  UserDefaults::resetStandard();
  EXPECT_EQ(UserDefaults::standard().stringForKey("key"), "after");
}

}  // namespace
}  // namespace app
