#include "src/signin/enter_otp_view_model.h"

#include "src/base/error_alert_title.h"
#include "src/base/session_store.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/network/records/resend_otp_model.h"

namespace app {

void EnterOTPViewModel::verifyOTP(const std::shared_ptr<platform::UIViewController>& screen, const TextParameters& body,
                                  VerifyCompletion completion) {
  const auto email = body.find("email");
  auto key = ThingKeys::of({"VerifyOTP", email == body.end() ? "" : email->second});
  requestForScreen<platform::UIViewController, OTPSuccessModel>(
      screen, WebApiType::VerifyOTP(body), &EnterOTPViewModel::handleVerifyOTPResponse,
      [completion](platform::UIViewController&, const OTPSuccessModel& reply) { completion(std::nullopt, reply); },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure, std::nullopt); },
      {.offlineTitle = "Please Connect to Internet!",
       .whenOffline = [] { Stored::loggedIn.set(false); },
       .submission = key});
}

void EnterOTPViewModel::resendOTP(const std::shared_ptr<platform::UIViewController>& screen,
                                  Completion<DataClassOTP> completion) {
  // One fresh code asked: asked again before a reply came, it is not sent twice.
  auto key = ThingKeys::of({"ResendOTP", Stored::emailID.valueOr("")});
  requestForScreen<platform::UIViewController, ResendOTPModel>(
      screen, WebApiType::ResendOTP(), &DataViewModel::decodeResendOTP,
      [completion](platform::UIViewController&, const ResendOTPModel& reply) { completion(std::nullopt, reply.data); },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure.text, std::nullopt); },
      {.offlineTitle = "Please Connect to Internet!", .submission = key});
}

void EnterOTPViewModel::saveUserTasks(const std::shared_ptr<platform::UIViewController>& screen,
                                      Completion<SaveUserTaskData> completion) {
  // The new participant's tasks are made once, however often they are asked for.
  auto key = ThingKeys::of({"SaveUserTask", Stored::emailID.valueOr("")});
  requestForScreen<platform::UIViewController, SaveUserTaskModel>(
      screen, WebApiType::SaveUserTask(), &DataViewModel::decodeSaveUserTask,
      [completion](platform::UIViewController&, const SaveUserTaskModel& reply) { completion(std::nullopt, reply.data); },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure.text, std::nullopt); },
      {.offlineTitle = std::nullopt, .loaderLabel = std::nullopt, .submission = key});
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
