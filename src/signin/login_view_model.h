#pragma once

#include <functional>
#include <optional>
#include <string>

#include "src/network/records/failure_model.h"
#include "src/network/records/success_model.h"

namespace app {

// Sends the e-mail and password and, when the back end accepts them, writes the signed-in
// session's keys. "loggedIn" waits for the verification code.
class LoginViewModel {
 public:
  // (error text, display name): exactly one call per `login`, on the main loop.
  using Completion = std::function<void(std::optional<std::string>, std::optional<std::string>)>;

  void login(const std::string& email, const std::string& password, Completion completion);

  // A reply without the token, the names, the status or the date of birth writes nothing and
  // reports that it could not be understood.
  static void handleLoginResponse(const std::optional<SuccessModel>& model, const std::optional<FailureModel>& failure,
                                  const std::optional<std::string>& errorText, const Completion& completion);
};

}  // namespace app
