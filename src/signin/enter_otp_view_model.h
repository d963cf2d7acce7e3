#pragma once

#include <functional>
#include <optional>
#include <string>

#include "src/network/records/save_user_task_model.h"
#include "src/network/records/failure_model.h"
#include "src/network/http_task.h"
#include "src/network/records/otp_success_model.h"
#include "src/network/records/resend_otp_model.h"

namespace app {

// The three requests of code entry; each answers (error text, result) exactly once, on the main
// loop.
class EnterOTPViewModel {
 public:
  template <typename Result>
  using Completion = std::function<void(std::optional<std::string>, std::optional<Result>)>;

  // Stores the reply's token under "accessToken" before the completion runs.
  void verifyOTP(const TextParameters& body, Completion<OTPSuccessModel> completion);
  void resendOTP(Completion<DataClassOTP> completion);
  void saveUserTasks(Completion<SaveUserTaskData> completion);

  // A reply that brings no token gives the catch-all title as its error text, so the screen
  // leaves its waiting state with a word to the participant.
  static void handleVerifyOTPResponse(const std::optional<OTPSuccessModel>& model,
                                      const std::optional<FailureModel>& failure,
                                      const std::optional<std::string>& errorText,
                                      const Completion<OTPSuccessModel>& completion);
};

}  // namespace app
