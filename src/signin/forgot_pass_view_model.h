#pragma once

#include <functional>
#include <optional>
#include <string>

namespace app {

// Asks the back end to e-mail a password-reset link. Reports through `reloadScreen`: a text to
// show, or no text and whether the request was accepted.
class ForgotPassViewModel {
 public:
  using ReloadScreen = std::function<void(std::optional<std::string>, std::optional<bool>)>;

  void forgotPassword(const std::string& email);

  ReloadScreen reloadScreen = [](std::optional<std::string>, std::optional<bool>) {};
};

}  // namespace app
