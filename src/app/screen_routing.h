#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/view_controller.h"

namespace app {

// Instantiates the scene of the storyboard, lets `prepare` set it up, and pushes it, animated, on
// the screen's navigation controller. Nothing happens without a navigation controller or without
// such a scene.
void pushScene(platform::UIViewController& screen, const std::string& storyboard, const std::string& identifier,
               const std::function<void(platform::UIViewController&)>& prepare = {});

template <class Screen>
void pushScene(platform::UIViewController& screen, const std::string& storyboard, const std::string& identifier,
               const std::function<void(Screen&)>& prepare) {
  pushScene(screen, storyboard, identifier, [&prepare](platform::UIViewController& next) {
    if (auto* typed = dynamic_cast<Screen*>(&next)) prepare(*typed);
  });
}

// Goes back to the nearest screen below `screen` on its navigation stack whose class is named
// `identifier` (a scene's identifier is its class name), popping what lies above it, so that
// finishing a task never piles a second copy on the stack. With no such screen on the stack, the
// scene is pushed as `pushScene` does.
void returnToScene(platform::UIViewController& screen, const std::string& storyboard, const std::string& identifier);

// Queues the alert (title only, one button) on the main queue, so it comes up after the action
// that asked for it has returned; `showAlert` hides the loading indicator first.
void postAlert(const std::string& title, const std::string& buttonTitle);

}  // namespace app
