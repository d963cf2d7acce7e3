#include "src/signin/enter_otp_view_model.h"

#include "src/base/error_alert_title.h"
#include "src/base/session_store.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/network/records/resend_otp_model.h"

namespace app {

void EnterOTPViewModel::verifyOTP(const std::shared_ptr<platform::UIViewController>& screen, const TextParameters& body,
                                  Completion<OTPSuccessModel> completion) {
  requestForScreen<platform::UIViewController, OTPSuccessModel>(
      screen, WebApiType::VerifyOTP(body), &EnterOTPViewModel::handleVerifyOTPResponse,
      [completion](platform::UIViewController&, const OTPSuccessModel& reply) { completion(std::nullopt, reply); },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure.text, std::nullopt); },
      {.offlineTitle = "Please Connect to Internet!", .whenOffline = [] { Stored::loggedIn.set(false); }});
}

void EnterOTPViewModel::resendOTP(const std::shared_ptr<platform::UIViewController>& screen,
                                  Completion<DataClassOTP> completion) {
  requestForScreen<platform::UIViewController, ResendOTPModel>(
      screen, WebApiType::ResendOTP(), &DataViewModel::decodeResendOTP,
      [completion](platform::UIViewController&, const ResendOTPModel& reply) { completion(std::nullopt, reply.data); },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure.text, std::nullopt); },
      {.offlineTitle = "Please Connect to Internet!"});
}

void EnterOTPViewModel::saveUserTasks(const std::shared_ptr<platform::UIViewController>& screen,
                                      Completion<SaveUserTaskData> completion) {
  requestForScreen<platform::UIViewController, SaveUserTaskModel>(
      screen, WebApiType::SaveUserTask(), &DataViewModel::decodeSaveUserTask,
      [completion](platform::UIViewController&, const SaveUserTaskModel& reply) { completion(std::nullopt, reply.data); },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure.text, std::nullopt); },
      {.offlineTitle = std::nullopt, .loaderLabel = std::nullopt});
}

void EnterOTPViewModel::handleVerifyOTPResponse(const ReplyBody& body, const ReplyResponse& response,
                                                const ReplyFailure& failure,
                                                const ModelCallback<OTPSuccessModel>& callback) {
  DataViewModel::decodeVerifyOTP(body, response, failure, [callback](auto model, auto envelope, auto text) {
    if (envelope || text) return callback(std::nullopt, envelope, text);
    if (!model || !model->data.authToken) {
      return callback(std::nullopt, std::nullopt, std::string(requestTakingLongerTitle));
    }
    SessionStore::setAccessToken(*model->data.authToken);
    callback(model, std::nullopt, std::nullopt);
  });
}

}  // namespace app
