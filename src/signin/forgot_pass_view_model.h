#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view_controller.h"

namespace app {

// Asks the back end to e-mail a password-reset link. Reports through `reloadScreen`: a text to
// show, or no text and whether the request was accepted.
class ForgotPassViewModel {
 public:
  using ReloadScreen = std::function<void(std::optional<std::string>, std::optional<bool>)>;

  // Sends through the road on behalf of `screen` (its loader, its life; offline, it says so and
  // sends nothing).
  void forgotPassword(const std::shared_ptr<platform::UIViewController>& screen, const std::string& email);

  ReloadScreen reloadScreen = [](std::optional<std::string>, std::optional<bool>) {};
};

}  // namespace app
