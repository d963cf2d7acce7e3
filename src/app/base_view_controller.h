#pragma once

#include <optional>
#include <string>

#include "platform/ui/view_controller.h"
#include "src/base/sign_in_return.h"

namespace platform {
class UIWindow;
}

namespace app {

// The dark strip behind the status bar: one per window, however many screens ask for it, since it
// stays in the window after the screen that put it there goes.
void addStatusBarStrip(platform::UIWindow& window);

// Sends the logout call with the session's bearer, then at once clears the session and makes
// sign-in the window's root: nothing signed-in stays usable while the back end answers. What the
// screens held unsent, and what stays on the phone as `stays` says, is told over the sign-in
// screen. A logout whose answer never comes is sent again later (`sendLogout`).
void signOut(TellWhatStays stays = TellWhatStays::yes);

// The base of most screens: paints the status-bar strip, routes side-menu rows to their screens
// and performs the logout.
class BaseViewController : public platform::UIViewController {
 public:
  void viewDidLoad() override;
  // A tab's own screen has its tab bar back, as the tab bar controller decides.
  void viewWillAppear(bool animated) override;
  // A screen that takes nothing of the participant's (a list, a menu) tells, as it appears, what
  // reads have settled since of the things they last heard may have been saved. A form never does:
  // it is not interrupted, and the very words given on it are told saved by its Submit.
  void viewDidAppear(bool animated) override;

  // Row "0" to "6" of the side menu; anything else does nothing.
  void didSelectSideMenuItem(const std::optional<std::string>& row);
  // `signOut`, for the side menu's Logout once `logoutWhenTold` has told what stays on the phone;
  // a screen with a sign-out of its own puts it here.
  virtual void logout();
  // The participant's own sign-out (the side menu's Logout): when work of theirs has not reached
  // the back end, it says so first and offers to wait (stay signed in) or go on.
  void logoutWhenTold();

  void openMyAccount();
  void openMyDiary();
  void openMedTaken();
  void openPhotoGallery();
  void openSideEffectList();
  void openSettings();
  // Back from a screen the side menu opened: the tab it was opened from, at the tab's own screen,
  // with that tab still selected.
  void returnToTab();

  // True while the screen disappears under a presentation (the passcode lock, a picture's review)
  // rather than being left: a screen that closes itself once left stays then.
  bool isCoveredByPresentation() const { return presentedViewController() != nullptr; }

 private:
  void openSideMenuScreen(const std::string& storyboard, const std::string& identifier);
};

}  // namespace app
