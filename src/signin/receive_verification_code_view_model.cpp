#include "src/signin/receive_verification_code_view_model.h"

#include "src/base/session_store.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/network/records/sent_otp_model.h"

namespace app {

void ReceiveVerificationCodeViewModel::sendVerificationCode(const std::shared_ptr<platform::UIViewController>& screen,
                                                            const std::string& channel,
                                                            SendCompletion completion) const {
  // One code asked by one channel for one account: asked again before a reply came, it is not sent twice.
  auto key = ThingKeys::of({"SentOTP", Stored::emailID.valueOr(""), channel});
  requestForScreen<platform::UIViewController, SentOTPModel>(
      screen, WebApiType::SentOTP({{"type", channel}}), &DataViewModel::decodeSendOTP,
      [completion](platform::UIViewController&, const SentOTPModel& reply) {
        if (!reply.data.isSuccess) return completion(reply.data.responseMessage, false);
        completion(std::nullopt, true);
      },
      // A refusal in the error envelope is told in its words, as a refusal in the reply is.
      [completion](platform::UIViewController&, const RequestFailure& failure) {
        completion(failure.text, failure.stated ? std::optional(false) : std::nullopt);
      },
      {.send = RouterSend::jsonPassingErrorData, .offlineTitle = "Please Connect to Internet!", .submission = key});
}

ReceiveVerificationCodeViewModel::ReceiveVerificationCodeViewModel()
    : cellImg({platform::UIImage::named("email-icon"), platform::UIImage::named("phone")}) {}

std::string ReceiveVerificationCodeViewModel::channelForRow(int row) {
  return row == 0 ? "email" : row == 1 ? "sms" : "";
}

}  // namespace app
