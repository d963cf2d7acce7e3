#include "src/app/base_view_controller.h"

#include <algorithm>

#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"
#include "src/app/tab_bar_controller.h"
#include "src/base/loading_indicator.h"
#include "src/base/navigation_flags.h"
#include "src/base/palette.h"
#include "src/base/screen_routing.h"
#include "src/base/session_store.h"
#include "src/base/key_window.h"
#include "src/base/sign_in_return.h"
#include "src/base/sign_out_notices.h"
#include "src/base/alerts.h"
#include "src/components/screen_request.h"
#include "src/base/unsent_words.h"
#include "src/network/data_view_model.h"
#include "src/network/idempotency_key.h"
#include "src/network/logout_call.h"

namespace app {

using platform::UIApplication;
using platform::UIStoryboard;

namespace {

constexpr const char* kStatusBarStrip = "statusBarStrip";

}  // namespace

void addStatusBarStrip(platform::UIWindow& window) {
  const auto& children = window.subviews();
  const bool hasStrip = std::any_of(children.begin(), children.end(), [](const auto& child) {
    return child->accessibilityIdentifier() == kStatusBarStrip;
  });
  if (hasStrip) return;
  // The strip sits in the window, behind the status bar, above whichever screen is shown.
  auto strip = std::make_shared<platform::UIView>(
      platform::CGRect{0, 0, window.bounds().width(), window.safeAreaInsets().top});
  strip->setBackgroundColor(appDarkBlue());
  strip->setAccessibilityIdentifier(kStatusBarStrip);
  window.addSubview(strip);
}

void BaseViewController::viewDidLoad() {
  platform::UIViewController::viewDidLoad();
  if (auto window = UIApplication::shared().keyWindow()) addStatusBarStrip(*window);
}

void BaseViewController::viewWillAppear(bool animated) {
  platform::UIViewController::viewWillAppear(animated);
  if (auto tabs = std::dynamic_pointer_cast<TabBarController>(tabBarController())) tabs->screenWillAppear(*this);
}

void BaseViewController::viewDidAppear(bool animated) {
  platform::UIViewController::viewDidAppear(animated);
  tellOwedWords(*this);
}

void BaseViewController::didSelectSideMenuItem(const std::optional<std::string>& row) {
  if (!row) return;
  if (*row == "0") {
    openMyAccount();
  } else if (*row == "1") {
    openMyDiary();
  } else if (*row == "2") {
    openMedTaken();
  } else if (*row == "3") {
    openPhotoGallery();
  } else if (*row == "4") {
    openSideEffectList();
  } else if (*row == "5") {
    openSettings();
  } else if (*row == "6") {
    logoutWhenTold();
  }
}

void BaseViewController::openMyAccount() { openSideMenuScreen("MyAccount", "MyAccountViewController"); }
void BaseViewController::openMyDiary() { openSideMenuScreen("MyDiary", "MyDiaryViewController"); }
void BaseViewController::openMedTaken() { openSideMenuScreen("Medications", "MedTakenViewController"); }
void BaseViewController::openPhotoGallery() { openSideMenuScreen("PhotoGallery", "PhotoGalleryViewController"); }
void BaseViewController::openSideEffectList() { openSideMenuScreen("SideEffect", "SideEffectListViewController"); }
void BaseViewController::openSettings() { openSideMenuScreen("Settings", "SettingsViewController"); }

void BaseViewController::returnToTab() {
  // The side menu's screens lie on the stack of the tab they were opened from; its root is that
  // tab's own screen (or the tab bar, for a stack over the tabs).
  if (auto navigation = navigationController()) navigation->popToRootViewController(true);
}

void BaseViewController::openSideMenuScreen(const std::string& storyboardName, const std::string& identifier) {
  isFromSideMenu = true;
  isTabBarItemSelected = false;
  pushScene(*this, storyboardName, identifier, {}, {.animated = false});
}

namespace {

void logLogoutReply(const std::optional<std::string>& message, std::optional<std::int64_t> statusCode,
                    std::optional<bool> success) {
  platform::Log::info("Logout success: " + std::string(success ? (*success ? "true" : "false") : "nil"));
  platform::Log::info("Logout message: " + message.value_or("nil"));
  platform::Log::info("Logout status code: " + (statusCode ? std::to_string(*statusCode) : std::string("nil")));
}

}  // namespace

void BaseViewController::logoutWhenTold() {
  const auto notices = SignOutNotices::pending();
  if (notices.empty()) return logout();
  std::string message;
  for (const auto& notice : notices) message += (message.empty() ? "" : "\n") + notice;
  // Asked on a later turn: the side menu that chose Logout closes first, and its closing would
  // take an alert presented over it along.
  std::weak_ptr<BaseViewController> weak = sharedAs<BaseViewController>();
  platform::RunLoop::main().post([weak, message] {
    if (!weak.lock()) return;
    // What the notices name stays on the phone for the participant's next sign-in, sent or not:
    // they sign out knowing it is kept, or stay to send it. The title fits a recording not sent and
    // one sent whose answer never came alike.
    showAlertWithTwoActions("Kept on this phone", message, "Cancel", nullptr, "Logout", [weak] {
      if (auto self = weak.lock()) self->logout();
    });
  });
}

void signOut(TellWhatStays stays) {
  // The call takes the bearer as it leaves, so it still names the session it ends. The session
  // ends here and now, not with the reply: a slow back end must not leave the signed-in screens
  // open to whoever holds the phone. Until the back end answers it, it is sent again under its key.
  sendLogout([](auto body, auto response, auto failure) {
    DataViewModel::decodeLogout(body, response, failure,
                                [](std::optional<bool> flag, std::optional<FailureModel> failureModel,
                                   std::optional<std::string> text) {
                                  if (failureModel) {
                                    logLogoutReply(failureModel->error.message, failureModel->error.code, false);
                                  } else if (text) {
                                    logLogoutReply(text, std::nullopt, false);
                                  } else if (flag) {
                                    logLogoutReply(std::nullopt, std::nullopt, true);
                                  }
                                });
  });
  endSessionAndShowSignIn(std::nullopt, stays);
}

void BaseViewController::logout() { signOut(TellWhatStays::no); }

}  // namespace app
