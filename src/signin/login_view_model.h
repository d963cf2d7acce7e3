#pragma once

#include <optional>
#include <string>

#include "src/network/web_api_type.h"
#include "src/network/reply_callbacks.h"
#include "src/network/records/success_model.h"

namespace app {

// The sign-in call and, when the back end accepts the e-mail and password, the signed-in
// session's keys. "loggedIn" waits for the verification code.
class LoginViewModel {
 public:
  // The e-mail, the password and this phone's push token.
  static WebApiType route(const std::string& email, const std::string& password);

  // Decodes the sign-in reply and writes the session; gives the display name. A reply without the
  // token, the names, the status or the date of birth writes nothing and fails as not understood.
  static void decodeSession(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                            const ModelCallback<std::string>& callback);
};

}  // namespace app
