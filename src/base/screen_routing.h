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

// Queues the alert (title only, one button) on the main queue, so it comes up after the action
// that asked for it has returned; `showAlert` hides the loading indicator first.
void postAlert(const std::string& title, const std::string& buttonTitle);

}  // namespace app
