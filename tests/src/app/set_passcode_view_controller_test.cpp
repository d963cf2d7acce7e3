/*
 * Drives the passcode screen through its modes: unlocking a signed-in app, a new participant
 * choosing a code, and a change from settings. Each test sets the mode flags and the keychain
 * first, then shows the screen, types into the focused fields and taps a button. What happened is
 * read from the alert over the screen, the navigation stack and the deciphered keychain entry.
 * Presentations and their completions are queued on the main run loop, so settle() comes between
 * an action and a check that depends on them.
 */
#include "src/app/set_passcode_view_controller.h"

#include <filesystem>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/secure_file.h"
#include "platform/foundation/user_defaults.h"
#include "platform/security/keychain.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/driver/screen_driver.h"
#include "src/app/passcode_rules.h"
#include "src/base/encryption.h"
#include "src/base/key_window.h"
#include "src/base/top_most_view_controller.h"
#include "src/base/session_store.h"
#include "src/app/tab_bar_controller.h"
#include "tests/src/app/shell_test.h"

namespace app {
namespace {

using platform::Keychain;
using platform::UIAlertController;
using platform::UITextField;

class SetPasscodeTest : public ShellTest {
 protected:
  // The unlock screen over a signed-in app, as the scene delegate shows it.
  void showLock() {
    // Home has to be on screen before it can present the lock over itself. A successful unlock
    // then shows as home having no presented controller.
    show(home);
    settle();
    screen->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
    screen->isFromNewUser = false;
    home->present(screen, false);
    settle();
  }
  // Pushed on a navigation controller, as registration and settings show it.
  void showPushed() {
    // The app's navigation stacks hide the bar: each screen draws its own header.
    navigation->setNavigationBarHidden(true, false);
    show(navigation);
    settle();
    navigation->pushViewController(screen, false);
    settle();
  }
  // Types one digit per field into whichever field has the focus.
  static void typeDigits(const std::string& digits) {
    // The focus is looked up afresh for each digit because a filled field hands it on: "2581" puts
    // 2, 5, 8 and 1 into four fields. The fourth gives the focus up, so a second code needs a tap
    // on a field first. A failed ASSERT here leaves this helper, not the calling test.
    for (char digit : digits) {
      auto field = std::dynamic_pointer_cast<UITextField>(platform::UIResponder::currentFirstResponder());
      ASSERT_TRUE(field) << "no field has the focus for " << digit;
      field->insertText(std::string(1, digit));
    }
  }
  // Runs the queued work first, so an alert that is still waiting to be presented is seen. The
  // result is null when nothing is presented, and also when what is presented is not an alert.
  std::shared_ptr<UIAlertController> alertOver(const std::shared_ptr<platform::UIViewController>& presenter) {
    settle();
    return std::dynamic_pointer_cast<UIAlertController>(presenter->presentedViewController());
  }
  // Deciphers the entry for comparison with typed digits. An absent entry reads as empty text, so
  // tests that need to prove absence ask the keychain itself.
  static std::string storedPasscode() {
    auto stored = Keychain::standard().get(KeychainItem::appPasscode);
    return stored ? Encryption::shared().decrypt(*stored) : "";
  }
  // A field without any text shows as "(none)", which keeps it apart from one that holds empty
  // text.
  static std::vector<std::string> texts(const std::array<std::shared_ptr<UITextField>, 4>& fields) {
    std::vector<std::string> shown;
    for (const auto& field : fields) shown.push_back(field->text().value_or("(none)"));
    return shown;
  }

  // GoogleTest builds a new fixture for each test, so these are fresh objects. The screen exists
  // before it is shown, which gives the test body time to set its mode flags.
  std::shared_ptr<SceneDouble> home = std::make_shared<SceneDouble>("Home");
  std::shared_ptr<platform::UINavigationController> navigation =
      platform::UINavigationController::withRoot(std::make_shared<SceneDouble>("Verification"));
  std::shared_ptr<SetPasscodeViewController> screen = std::make_shared<SetPasscodeViewController>();
};

TEST_F(SetPasscodeTest, LockModeUnlocksWithTheStoredPasscodeOnly) {
  // The code must be stored before the lock appears, because a lock that finds none ends the
  // session instead of asking for digits.
  Keychain::standard().set(Encryption::shared().encrypt("2580"), KeychainItem::appPasscode);
  showLock();
  EXPECT_EQ(screen->isPassCodeEnable, 1);
  EXPECT_FALSE(screen->submitBtn->isHidden());
  EXPECT_TRUE(screen->setButton->isHidden());
  EXPECT_TRUE(screen->skipButton->isHidden());
  EXPECT_TRUE(screen->backBtnOutlt->isHidden());
  EXPECT_FALSE(screen->signoutBtnOutlt->isHidden());
  EXPECT_EQ(screen->informationText->text(), "Enter personal passcode");
  EXPECT_FALSE(loggedLineContaining("2580")) << "the passcode is never printed";

  // This code differs from the stored 2580 in the last digit alone, so a comparison that stopped
  // early would let it pass.
  typeDigits("2581");
  EXPECT_FALSE(platform::UIResponder::currentFirstResponder()) << "the fourth field gives up the focus";
  screen->submitBtn->simulateTap();
  auto alert = alertOver(screen);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Incorrect Passcode!");
  EXPECT_TRUE(alert->action("Retry"));
  EXPECT_EQ(texts(screen->passcodeTextFields), (std::vector<std::string>{"2", "5", "8", "1"}));
  alert->simulateTapAction("Retry");
  settle();

  // The fourth digit took the focus away, so the first field is tapped to give the next code
  // somewhere to go.
  screen->passcodeTextFields[0]->simulateTap();
  typeDigits("2580");
  screen->submitBtn->simulateTap();
  settle();
  EXPECT_FALSE(home->presentedViewController()) << "unlocked";
}

TEST_F(SetPasscodeTest, AnEmptyFieldAsksForAllFourDigits) {
  Keychain::standard().set(Encryption::shared().encrypt("2580"), KeychainItem::appPasscode);
  showLock();
  // The texts are set directly to leave a gap in the middle: 2, 5, nothing, 0. Typing would fill
  // the fields in order and could not produce it.
  screen->passcodeTextFields[0]->setText("2");
  screen->passcodeTextFields[1]->setText("5");
  screen->passcodeTextFields[2]->setText("");
  screen->passcodeTextFields[3]->setText("0");
  screen->submitBtn->simulateTap();
  auto alert = alertOver(screen);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Please fill a valid 4 digit Pass code!");
}

TEST_F(SetPasscodeTest, LockModeWithAChangedStoredPasscodeRejectsEveryCode) {
  auto enciphered = Encryption::shared().encrypt("2580");
  // Changes one character and keeps the length. Choosing B when the character is already A makes
  // sure that the text really differs. Index 30 is well inside the enciphered text, which is 112
  // characters long for a four-digit code.
  enciphered[30] = enciphered[30] == 'A' ? 'B' : 'A';
  Keychain::standard().set(enciphered, KeychainItem::appPasscode);
  showLock();
  EXPECT_EQ(screen->existPassCode, "");
  auto tampered = alertOver(screen);
  ASSERT_TRUE(tampered);
  EXPECT_EQ(tampered->title(), "Data is tempered");
  // The alert about the data covers the screen and has to be closed before a code can be tried.
  tampered->simulateTapAction("OK");
  settle();
  screen->passcodeTextFields[0]->simulateTap();
  // 2580 was the right code before the change. Its rejection shows that an unreadable entry leaves
  // no code that opens the lock.
  typeDigits("2580");
  screen->submitBtn->simulateTap();
  auto rejected = alertOver(screen);
  ASSERT_TRUE(rejected);
  EXPECT_EQ(rejected->title(), "Incorrect Passcode!");
}

TEST_F(SetPasscodeTest, NewParticipantMismatchIsCaughtAndNothingIsStored) {
  screen->isFromNewUser = true;
  showPushed();
  EXPECT_FALSE(screen->confirmPassCodeView->isHidden());
  EXPECT_EQ(screen->informationText->text(), "Enable personal passcode");
  EXPECT_TRUE(screen->signoutBtnOutlt->isHidden());

  typeDigits("1234");
  screen->confirmPassTextFields[0]->simulateTap();
  // The comparison runs as the fourth confirmation digit arrives: 1234 against 1235 raises the
  // alert without a tap on Set. The confirmation fields are emptied so that it can be typed again.
  typeDigits("1235");
  auto alert = alertOver(screen);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Confirm passcode doesn't match, please re-enter confirm passcode");
  EXPECT_EQ(texts(screen->confirmPassTextFields), (std::vector<std::string>{"", "", "", ""}));
  alert->simulateTapAction("OK");
  settle();

  // With the confirmation now empty, Set stops at its absence, which has an alert of its own, and
  // still writes nothing.
  screen->setButton->simulateTap();
  alert = alertOver(screen);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Please enter passcode in confirm passcode field");
  EXPECT_FALSE(Keychain::standard().get(KeychainItem::appPasscode)) << "a code is kept only once confirmed";
}

TEST_F(SetPasscodeTest, NewParticipantWithAMatchingConfirmationStoresItAndGoesToTheStudyList) {
  screen->isFromNewUser = true;
  showPushed();
  typeDigits("1234");
  screen->confirmPassTextFields[0]->simulateTap();
  typeDigits("1234");
  EXPECT_FALSE(alertOver(screen));
  screen->setButton->simulateTap();
  settle();
  EXPECT_EQ(storedPasscode(), "1234");
  // What the keychain holds is the enciphered text of 112 characters, not the four digits
  // themselves.
  EXPECT_EQ(Keychain::standard().get(KeychainItem::appPasscode)->size(), 112u);
  EXPECT_EQ(doubleName(navigation->topViewController()), "ListOfStudiesViewController") << "enrolment comes next";
}

TEST_F(SetPasscodeTest, SettingsModeUpdatesThePasscodeAndPopsOnOK) {
  Keychain::standard().set(Encryption::shared().encrypt("1111"), KeychainItem::appPasscode);
  screen->isFromSettings = true;
  // This flag is global and not part of the screen. It is set here as the side menu's route would
  // leave it, so that the test can see the screen clear it on the way out.
  isFromSideMenu = true;
  showPushed();
  EXPECT_TRUE(screen->confirmPassCodeView->isHidden());
  EXPECT_FALSE(screen->backBtnOutlt->isHidden());
  EXPECT_EQ(screen->informationText->text(), "Update your personal passcode");

  typeDigits("9876");
  // Settings mode hides the confirmation, so Set stores the code directly. The entry already holds
  // 9876 while the alert is up; OK only clears the flag and pops the screen.
  screen->setButton->simulateTap();
  auto alert = alertOver(screen);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Passcode has been updated");
  EXPECT_EQ(storedPasscode(), "9876");
  alert->simulateTapAction("OK");
  settle();
  EXPECT_FALSE(isFromSideMenu);
  EXPECT_EQ(navigation->topViewController(), navigation->viewControllers().front());
}

TEST_F(SetPasscodeTest, SettingsModeBackLeavesThePasscodeAsItWas) {
  Keychain::standard().set(Encryption::shared().encrypt("1111"), KeychainItem::appPasscode);
  screen->isFromSettings = true;
  isFromSideMenu = true;
  showPushed();
  // Two of four digits are in the fields when Back is tapped, so an unfinished entry must leave
  // the stored 1111 alone.
  typeDigits("98");
  ASSERT_TRUE(platform::ScreenDriver().tap("#backBtn"));
  settle();
  EXPECT_EQ(storedPasscode(), "1111");
  EXPECT_FALSE(isFromSideMenu);
  EXPECT_EQ(navigation->topViewController(), navigation->viewControllers().front());
}

TEST_F(SetPasscodeTest, AScreenReleasedBeforeItsDismissalCompletesIsGoneAndItsControlsDoNothing) {
  screen->isFromSettings = true;
  showPushed();
  typeDigits("9876");
  screen->setButton->simulateTap();
  // There is no settle() before this check: the write happens within the tap, while the alert that
  // follows it is still queued.
  EXPECT_EQ(storedPasscode(), "9876");
  // The participant leaves before the dismissal's completion has had its turn.
  auto field = screen->passcodeTextFields[0];
  // Holding the controls by shared pointer keeps them alive after the screen is gone, so they can
  // be used below and their handlers meet a screen that no longer exists.
  auto setButton = screen->setButton;
  std::weak_ptr<SetPasscodeViewController> watched = screen;
  navigation->popViewController(false);
  // The stack has let go of the screen and this drops the fixture's own reference. If a queued
  // completion held a strong one, the weak pointer would not have expired.
  screen.reset();
  EXPECT_TRUE(watched.expired()) << "nothing pending keeps a screen that has left";

  // Now the queued completion gets its turn. It must notice that the screen is gone and present
  // nothing.
  settle();
  EXPECT_FALSE(loggedLineContaining("Presentation refused")) << "no \"Passcode has been updated\" for a gone screen";
  EXPECT_FALSE(navigation->presentedViewController());
  field->becomeFirstResponder();
  field->insertText("1");
  setButton->simulateTap();
  settle();
  EXPECT_EQ(storedPasscode(), "9876");
}

// Four digits typed into a lock that finds no stored code would open the app for whoever holds
// the phone: the lock ends the session and sign-in comes, saying why.
TEST_F(SetPasscodeTest, LockModeWithoutAStoredPasscodeSendsTheSessionToSignIn) {
  // A session is put in place first, so that the empty token and the false flag below are the
  // lock's doing.
  platform::UserDefaults::standard().set(true, SessionKey::loggedIn);
  SessionStore::setAccessToken("session");
  showLock();
  settle();
  EXPECT_FALSE(Keychain::standard().get(KeychainItem::appPasscode)) << "nothing typed became a passcode";
  EXPECT_FALSE(platform::UserDefaults::standard().boolForKey(SessionKey::loggedIn));
  EXPECT_EQ(SessionStore::accessToken(), "");
  // The alert is searched for from the window's root, because the lock that started all this is no
  // longer the place to look.
  auto alert = std::dynamic_pointer_cast<UIAlertController>(
      topMostViewController(findKeyWindow()->rootViewController()));
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), PasscodeRules::signInForPasscode);
}

// The phone refuses the write: the screen stays, with the digits, and says so; Set works once the
// phone takes it.
TEST_F(SetPasscodeTest, APasscodeThePhoneCouldNotStoreKeepsTheScreenUntilItIs) {
  screen->isFromNewUser = true;
  showPushed();
  typeDigits("1234");
  screen->confirmPassTextFields[0]->simulateTap();
  typeDigits("1234");
  const auto keychainFile = platform::AppFolders::library() / "keychain.json";
  // The keychain's file refuses every write, as a full disk does, until the phone takes it again.
  struct WritesRefused {
    // An ASSERT that fails returns from the test early. Clearing the hook in a destructor keeps
    // the refusal from reaching the tests that run afterwards.
    ~WritesRefused() { platform::SecureFile::interruptBeforeRenameForTesting(nullptr); }
  } refused;
  // The hook answers false for the keychain's file alone, which breaks off that write before the
  // rename; other files are written as usual.
  platform::SecureFile::interruptBeforeRenameForTesting(
      [keychainFile](const std::filesystem::path& path) { return path != keychainFile; });
  screen->setButton->simulateTap();
  auto alert = alertOver(screen);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), PasscodeRules::notStored);
  EXPECT_EQ(navigation->topViewController(), screen) << "Set stays until the passcode is stored";
  EXPECT_EQ(texts(screen->passcodeTextFields), (std::vector<std::string>{"1", "2", "3", "4"}));
  alert->simulateTapAction("OK");
  settle();

  platform::SecureFile::interruptBeforeRenameForTesting(nullptr);
  // Nothing is typed again: the same digits, still in both rows, are enough for the second
  // attempt.
  screen->setButton->simulateTap();
  settle();
  EXPECT_EQ(storedPasscode(), "1234");
  EXPECT_EQ(doubleName(navigation->topViewController()), "ListOfStudiesViewController");
}

}  // namespace
}  // namespace app
