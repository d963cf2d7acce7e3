#include "src/signin/enter_otp_view_model.h"

#include "src/base/session_store.h"
#include "src/network/data_view_model.h"
#include "src/network/router.h"
#include "src/base/error_alert_title.h"

namespace app {

namespace {

// Resend and task creation: the envelope's message, the decoder's text, or the reply's "data".
template <typename Model, typename Result>
void adaptAcknowledgement(const std::optional<Model>& model, const std::optional<FailureModel>& failure,
                          const std::optional<std::string>& errorText,
                          const EnterOTPViewModel::Completion<Result>& completion) {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (errorText) return completion(errorText, std::nullopt);
  completion(std::nullopt, model ? model->data : std::nullopt);
}

}  // namespace

void EnterOTPViewModel::verifyOTP(const TextParameters& body, Completion<OTPSuccessModel> completion) {
  Router().requestJSON(WebApiType::VerifyOTP(body), [completion = std::move(completion)](auto reply, auto response,
                                                                                         auto failure) {
    DataViewModel::decodeVerifyOTP(reply, response, failure, [&completion](auto model, auto failureModel, auto text) {
      handleVerifyOTPResponse(model, failureModel, text, completion);
    });
  });
}

void EnterOTPViewModel::resendOTP(Completion<DataClassOTP> completion) {
  Router().requestJSON(WebApiType::ResendOTP(), [completion = std::move(completion)](auto reply, auto response,
                                                                                     auto failure) {
    DataViewModel::decodeResendOTP(reply, response, failure, [&completion](auto model, auto failureModel, auto text) {
      adaptAcknowledgement(model, failureModel, text, completion);
    });
  });
}

void EnterOTPViewModel::saveUserTasks(Completion<SaveUserTaskData> completion) {
  Router().requestJSON(WebApiType::SaveUserTask(),
                       [completion = std::move(completion)](auto reply, auto response, auto failure) {
                         DataViewModel::decodeSaveUserTask(
                             reply, response, failure, [&completion](auto model, auto failureModel, auto text) {
                               adaptAcknowledgement(model, failureModel, text, completion);
                             });
                       });
}

void EnterOTPViewModel::handleVerifyOTPResponse(const std::optional<OTPSuccessModel>& model,
                                                const std::optional<FailureModel>& failure,
                                                const std::optional<std::string>& errorText,
                                                const Completion<OTPSuccessModel>& completion) {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (errorText) return completion(errorText, std::nullopt);
  if (!model || !model->data.authToken) return completion(std::string(requestTakingLongerTitle), std::nullopt);
  SessionStore::setAccessToken(*model->data.authToken);
  completion(std::nullopt, model);
}

}  // namespace app
