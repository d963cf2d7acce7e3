#pragma once

#include <optional>
#include <string>

#include "platform/ui/view_controller.h"

namespace platform {
class UIWindow;
}

namespace app {

// The dark strip behind the status bar: one per window, however many screens ask for it, since it
// stays in the window after the screen that put it there goes.
void addStatusBarStrip(platform::UIWindow& window);

// The base of most screens: paints the status-bar strip, routes side-menu rows to their screens
// and performs the logout.
class BaseViewController : public platform::UIViewController {
 public:
  void viewDidLoad() override;

  // Row "0" to "6" of the side menu; anything else does nothing.
  void didSelectSideMenuItem(const std::optional<std::string>& row);
  // Tells the back end, then, whatever it answers, clears the session and returns to sign-in.
  virtual void logout();

  void openMyAccount();
  void openMyDiary();
  void openMedTaken();
  void openPhotoGallery();
  void openSideEffectList();
  void openSettings();

 private:
  void openSideMenuScreen(const std::string& storyboard, const std::string& identifier);
  void finishLogout(const std::optional<std::string>& message, std::optional<std::int64_t> statusCode,
                    std::optional<bool> success);
};

}  // namespace app
