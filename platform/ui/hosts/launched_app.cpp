/*
 * Brings an app's delegates up in launch order, then makes every later change of foreground state
 * through `moveTo`. `launch` has to run first, since it fills the members the other calls read. A
 * `scene_` is made only when there is a scene delegate, so a non-null `scene_` also vouches for
 * `sceneDelegate_`. A stay in the background ends in the same `enterForeground` that a launch goes
 * through, told apart by its flag.
 */
#include "platform/ui/hosts/launched_app.h"

#include "platform/foundation/clock.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/application_notifications.h"
#include "platform/ui/storyboard.h"

namespace platform {

namespace {

// The phone reads it from the app's property list; the app registers its first scene there.
constexpr const char* mainStoryboard = "Main";

}  // namespace

bool LaunchedApp::showsSomething() const {
  auto window = UIApplication::shared().keyWindow();
  return window && window->rootViewController();
}

bool LaunchedApp::launch(const AppDelegateFactory& appDelegate) {
  UIApplication& application = UIApplication::shared();
  delegate_ = appDelegate ? appDelegate() : nullptr;
  application.setDelegate(delegate_);
  if (delegate_) {
    // Leaves before a scene or window is made, though `delegate_` stays set on the application.
    if (!delegate_->didFinishLaunching(application)) return false;
    sceneDelegate_ = delegate_->sceneDelegate(application);
  }
  if (sceneDelegate_) {
    scene_ = std::make_shared<UIWindowScene>();
    sceneDelegate_->willConnectTo(*scene_);
  }
  enterForeground(false);
  // Asked only after the delegates have run, so a window they made key with a root screen keeps
  // the storyboard out. With no storyboard either, the launch still answers true and
  // `showsSomething` stays false.
  if (!showsSomething()) {
    auto storyboard = UIStoryboard::named(mainStoryboard);
    if (auto initial = storyboard ? storyboard->instantiateInitialViewController() : nullptr) {
      storyboardWindow_ = std::make_shared<UIWindow>();
      storyboardWindow_->setRootViewController(initial);
      storyboardWindow_->makeKeyAndVisible();
    }
  }
  return true;
}

// With a scene the app delegate isn't told, even when `appHears` is given; with neither delegate
// only the application's state changes. States are set before the call, so a delegate that reads
// them sees the new ones.
void LaunchedApp::moveTo(UIApplication::State state, UIWindowScene::ActivationState sceneState,
                         void (UIWindowSceneDelegate::*sceneHears)(UIWindowScene&),
                         void (UIApplicationDelegate::*appHears)(UIApplication&)) {
  UIApplication& application = UIApplication::shared();
  application.applicationState = state;
  if (scene_) {
    scene_->activationState = sceneState;
    ((*sceneDelegate_).*sceneHears)(*scene_);
  } else if (delegate_ && appHears) {
    ((*delegate_).*appHears)(application);
  }
}

void LaunchedApp::enterForeground(bool returning) {
  // Without scenes, a cold launch only hears that the app became active.
  moveTo(UIApplication::State::inactive, UIWindowScene::ActivationState::foregroundInactive,
         &UIWindowSceneDelegate::sceneWillEnterForeground,
         returning ? &UIApplicationDelegate::applicationWillEnterForeground : nullptr);
  // Falls between the two moves: observers hear it after the delegate, while the application is
  // still inactive.
  if (returning) NotificationCenter::defaultCenter().post(UIApplicationWillEnterForegroundNotification);
  moveTo(UIApplication::State::active, UIWindowScene::ActivationState::foregroundActive,
         &UIWindowSceneDelegate::sceneDidBecomeActive, &UIApplicationDelegate::applicationDidBecomeActive);
}

void LaunchedApp::terminate() {
  UIApplication& application = UIApplication::shared();
  if (delegate_) delegate_->applicationWillTerminate(application);
  NotificationCenter::defaultCenter().post(UIApplicationWillTerminateNotification);
}

void LaunchedApp::spendTimeInBackground(TimeInterval seconds) {
  moveTo(UIApplication::State::inactive, UIWindowScene::ActivationState::foregroundInactive,
         &UIWindowSceneDelegate::sceneWillResignActive, &UIApplicationDelegate::applicationWillResignActive);
  moveTo(UIApplication::State::background, UIWindowScene::ActivationState::background,
         &UIWindowSceneDelegate::sceneDidEnterBackground, &UIApplicationDelegate::applicationDidEnterBackground);
  NotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
  // A suspended app may be ended without a word: what it set is saved now.
  UserDefaults::standard().synchronize();
  // Moved after the save and before the return, so with 90 seconds the foreground handlers read a
  // clock 90 seconds past the one the background handlers saw.
  Clock::current().advance(seconds);
  enterForeground(true);
}

}  // namespace platform
