#include "platform/ui/hosts/launched_app.h"

#include <chrono>
#include <thread>

#include "platform/foundation/clock.h"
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
    if (!delegate_->didFinishLaunching(application)) return false;
    sceneDelegate_ = delegate_->sceneDelegate(application);
  }
  if (sceneDelegate_) {
    scene_ = std::make_shared<UIWindowScene>();
    sceneDelegate_->willConnectTo(*scene_);
  }
  enterForeground(false);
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

void LaunchedApp::enterForeground(bool returning) {
  UIApplication& application = UIApplication::shared();
  application.applicationState = UIApplication::State::inactive;
  if (scene_) {
    scene_->activationState = UIWindowScene::ActivationState::foregroundInactive;
    sceneDelegate_->sceneWillEnterForeground(*scene_);
  } else if (delegate_ && returning) {
    delegate_->applicationWillEnterForeground(application);
  }
  application.applicationState = UIApplication::State::active;
  if (scene_) {
    scene_->activationState = UIWindowScene::ActivationState::foregroundActive;
    sceneDelegate_->sceneDidBecomeActive(*scene_);
  } else if (delegate_) {
    delegate_->applicationDidBecomeActive(application);
  }
}

void LaunchedApp::spendTimeInBackground(TimeInterval seconds) {
  UIApplication& application = UIApplication::shared();
  application.applicationState = UIApplication::State::inactive;
  if (scene_) {
    scene_->activationState = UIWindowScene::ActivationState::foregroundInactive;
    sceneDelegate_->sceneWillResignActive(*scene_);
  } else if (delegate_) {
    delegate_->applicationWillResignActive(application);
  }
  application.applicationState = UIApplication::State::background;
  if (scene_) {
    scene_->activationState = UIWindowScene::ActivationState::background;
    sceneDelegate_->sceneDidEnterBackground(*scene_);
  } else if (delegate_) {
    delegate_->applicationDidEnterBackground(application);
  }
  if (auto* testClock = dynamic_cast<TestClock*>(&Clock::current())) {
    testClock->advance(seconds);
  } else {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  enterForeground(true);
}

}  // namespace platform
