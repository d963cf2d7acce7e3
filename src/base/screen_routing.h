#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/view_controller.h"

namespace app {

// How a scene is pushed: animated or not, and on which stack. A screen inside a tab opens a
// screen over the whole tab bar through the navigation controller that holds the tab bar (its
// own when there is none).
struct PushOptions {
  bool animated = true;
  bool overTabs = false;
};

// The one way to push a screen: instantiates the scene of the storyboard, lets `prepare` set it
// up, and pushes it on the screen's navigation controller. Nothing happens without a navigation
// controller or without such a scene.
void pushScene(platform::UIViewController& screen, const std::string& storyboard, const std::string& identifier,
               const std::function<void(platform::UIViewController&)>& prepare = {}, PushOptions options = {});

// The same, preparing the scene through the type or hand-over interface it implements; a scene
// that does not implement it is pushed unprepared.
template <class Screen>
void pushScene(platform::UIViewController& screen, const std::string& storyboard, const std::string& identifier,
               const std::function<void(Screen&)>& prepare, PushOptions options = {}) {
  pushScene(
      screen, storyboard, identifier,
      [&prepare](platform::UIViewController& next) {
        if (auto* typed = dynamic_cast<Screen*>(&next)) prepare(*typed);
      },
      options);
}

// Goes back to the nearest screen below `screen` on its navigation stack whose class is named
// `identifier` (a scene's identifier is its class name), popping what lies above it, so that
// finishing a task never piles a second copy on the stack. With no such screen on the stack, the
// scene is pushed as `pushScene` does.
void returnToScene(platform::UIViewController& screen, const std::string& storyboard, const std::string& identifier);

}  // namespace app
