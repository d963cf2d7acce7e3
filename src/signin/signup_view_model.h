#pragma once

#include "src/network/reply_callbacks.h"
#include "src/network/records/signup_success_model.h"

namespace app {

// The registration reply and the new participant's session keys.
class SignupViewModel {
 public:
  // Decodes the registration reply and writes the session. A reply without the token, the names,
  // the user id or the date of birth writes nothing and fails as not understood.
  static void decodeRegistration(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                 const ModelCallback<SignupSuccessModel>& callback);
};

}  // namespace app
