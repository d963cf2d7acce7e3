#pragma once

#include <memory>

#include "platform/ui/window.h"

namespace platform {

// The scene the app's window lives in; the host connects one when the app launches.
class UIWindowScene {
 public:
  enum class ActivationState { unattached, foregroundInactive, foregroundActive, background };
  ActivationState activationState = ActivationState::unattached;
};

// Sets up the window of a scene when the host connects it; the window it keeps is the app's.
class UIWindowSceneDelegate {
 public:
  virtual ~UIWindowSceneDelegate() = default;
  virtual void willConnectTo(UIWindowScene& /*scene*/) {}
  virtual void sceneWillEnterForeground(UIWindowScene& /*scene*/) {}
  virtual void sceneDidBecomeActive(UIWindowScene& /*scene*/) {}
  virtual void sceneWillResignActive(UIWindowScene& /*scene*/) {}
  virtual void sceneDidEnterBackground(UIWindowScene& /*scene*/) {}
  virtual void sceneDidDisconnect(UIWindowScene& /*scene*/) {}

  std::shared_ptr<UIWindow> window;
};

}  // namespace platform
