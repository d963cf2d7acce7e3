#pragma once

#include <functional>
#include <optional>
#include <string>

#include "src/network/records/failure_model.h"
#include "src/network/http_task.h"
#include "src/network/records/signup_success_model.h"

namespace app {

// Sends the registration and, when the back end accepts it, writes the new participant's
// session keys. Every request ends in exactly one completion.
class SignupViewModel {
 public:
  virtual ~SignupViewModel() = default;

  // (error text, reply), on the main loop.
  using Completion = std::function<void(std::optional<std::string>, std::optional<SignupSuccessModel>)>;

  virtual void signUp(const Parameters& body, Completion completion);

  // A reply without the token, the names, the user id or the date of birth writes nothing and
  // reports that it could not be understood.
  static void handleSignUpResponse(const std::optional<SignupSuccessModel>& model,
                                   const std::optional<FailureModel>& failure,
                                   const std::optional<std::string>& errorText, const Completion& completion);
};

}  // namespace app
