#include "src/signin/enter_otp_view_model.h"

#include "src/base/error_alert_title.h"
#include "src/base/session_store.h"
#include "src/network/data_view_model.h"

namespace app {

void EnterOTPViewModel::decodeVerification(const ReplyBody& body, const ReplyResponse& response,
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
