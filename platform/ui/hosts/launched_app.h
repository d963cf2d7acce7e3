#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/date.h"
#include "platform/ui/application_delegate.h"

namespace platform {

using AppDelegateFactory = std::function<std::shared_ptr<UIApplicationDelegate>()>;

// The app a host launched, kept alive while the host runs, and moved between the foreground and
// the background as the system moves it: its scene delegate (or, without scenes, its app
// delegate) hears each step, and the application and scene states follow.
class LaunchedApp {
 public:
  // Launches as the phone does: the app's delegate, its scene delegate when it has one, else the
  // initial scene of the "Main" storyboard. False when the app delegate stops the launch.
  bool launch(const AppDelegateFactory& appDelegate);
  // Whether there is a screen to show: a key window with a root screen.
  bool showsSomething() const;
  // Resigns active and enters the background, stays there `seconds` and comes back to the
  // foreground. The app is suspended meanwhile: nothing on the main loop runs until it is back,
  // then whatever fell due runs. The clock moves on at once, without sleeping.
  void spendTimeInBackground(TimeInterval seconds);
  // The app ends as a quit ends it: its delegate and the default centre hear that it will
  // terminate, and what they do then is done before this returns. A kill tells nothing.
  void terminate();

 private:
  void enterForeground(bool returning);
  // Sets the application's and the scene's state, then tells the scene delegate, or without
  // scenes the app delegate (when `appHears` is given).
  void moveTo(UIApplication::State state, UIWindowScene::ActivationState sceneState,
              void (UIWindowSceneDelegate::*sceneHears)(UIWindowScene&),
              void (UIApplicationDelegate::*appHears)(UIApplication&));

  std::shared_ptr<UIApplicationDelegate> delegate_;
  std::shared_ptr<UIWindowSceneDelegate> sceneDelegate_;
  std::shared_ptr<UIWindowScene> scene_;
  std::shared_ptr<UIWindow> storyboardWindow_;
};

}  // namespace platform
