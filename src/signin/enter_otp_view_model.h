#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view_controller.h"
#include "src/components/screen_request.h"
#include "src/network/records/otp_success_model.h"
#include "src/network/records/resend_otp_model.h"
#include "src/network/records/save_user_task_model.h"
#include "src/network/reply_callbacks.h"
#include "src/network/web_api_type.h"

namespace app {

// The code-entry screen's requests: each sends through the road on behalf of the screen (its
// loader, its life) and hands the screen (error text, result).
class EnterOTPViewModel {
 public:
  template <typename Result>
  using Completion = std::function<void(std::optional<std::string>, std::optional<Result>)>;

  // (the failure, result): a failure marked `transport` came without a reply, so whether the code
  // was taken is not known.
  using VerifyCompletion = std::function<void(std::optional<RequestFailure>, std::optional<OTPSuccessModel>)>;
  // Verifies the code, under the key of this account's verification until a reply accepts it, so
  // the code sent again after a lost reply is known for a repeat. Offline, nothing is sent: the
  // participant stays signed out and is told so.
  void verifyOTP(const std::shared_ptr<platform::UIViewController>& screen, const TextParameters& body,
                 VerifyCompletion completion);
  // Asks for a fresh code.
  void resendOTP(const std::shared_ptr<platform::UIViewController>& screen, Completion<DataClassOTP> completion);
  // Asks the back end to create a new participant's tasks, quietly: no loader and no offline
  // alert, since nobody waits for it.
  void saveUserTasks(const std::shared_ptr<platform::UIViewController>& screen,
                     Completion<SaveUserTaskData> completion);

  // Decodes the verification reply and stores its token under "accessToken" before the screen
  // hears of it. A reply that brings no token fails with the catch-all title, so the screen
  // leaves its waiting state with a word to the participant.
  static void handleVerifyOTPResponse(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                      const ModelCallback<OTPSuccessModel>& callback);
};

}  // namespace app
