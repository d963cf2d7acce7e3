#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/data.h"

#include "platform/ui/application.h"
#include "platform/ui/scene_delegate.h"
#include "platform/ui/window.h"

namespace platform {

// The app's side of launching. An app with scenes answers its scene delegate; an app without
// sets up `window` itself when launching finishes.
class UIApplicationDelegate {
 public:
  virtual ~UIApplicationDelegate() = default;
  // False stops the launch.
  virtual bool didFinishLaunching(UIApplication& /*application*/) { return true; }
  // The delegate of the window scene the host connects; none for an app without scenes.
  virtual std::shared_ptr<UIWindowSceneDelegate> sceneDelegate(UIApplication& /*application*/) { return nullptr; }
  // Without scenes the app hears of leaving and coming back to the foreground here.
  virtual void applicationDidBecomeActive(UIApplication& /*application*/) {}
  virtual void applicationWillResignActive(UIApplication& /*application*/) {}
  virtual void applicationDidEnterBackground(UIApplication& /*application*/) {}
  virtual void applicationWillEnterForeground(UIApplication& /*application*/) {}
  // The app is ending (its person quit it): what is done here is done before it goes.
  virtual void applicationWillTerminate(UIApplication& /*application*/) {}

  // Remote notifications: the registration's outcome and a push delivered in the background.
  virtual void didRegisterForRemoteNotifications(UIApplication& /*application*/, const Data& /*deviceToken*/) {}
  virtual void didFailToRegisterForRemoteNotifications(UIApplication& /*application*/,
                                                       const std::string& /*description*/) {}
  virtual void didReceiveRemoteNotification(UIApplication& /*application*/, const nlohmann::json& /*userInfo*/,
                                            std::function<void(UIBackgroundFetchResult)> completion) {
    completion(UIBackgroundFetchResult::noData);
  }
  // A background fetch; the completion reports what it found.
  virtual void performFetch(UIApplication& /*application*/,
                            std::function<void(UIBackgroundFetchResult)> completion) {
    completion(UIBackgroundFetchResult::noData);
  }

  std::shared_ptr<UIWindow> window;
};

}  // namespace platform
