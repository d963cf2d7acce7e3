#pragma once

#include <memory>

#include "platform/ui/application.h"
#include "platform/ui/hosts/scene_delegate.h"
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
  virtual void applicationDidBecomeActive(UIApplication& /*application*/) {}

  std::shared_ptr<UIWindow> window;
};

}  // namespace platform
