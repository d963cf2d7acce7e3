#pragma once

#include "src/network/reply_callbacks.h"
#include "src/network/records/otp_success_model.h"

namespace app {

// The rule of code entry that is not the screen's: a verified code brings the session's token.
class EnterOTPViewModel {
 public:
  // Decodes the verification reply and stores its token under "accessToken". A reply that brings
  // no token fails with the catch-all title, so the screen leaves its waiting state with a word to
  // the participant.
  static void decodeVerification(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                 const ModelCallback<OTPSuccessModel>& callback);
};

}  // namespace app
