#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view_controller.h"

#include "src/network/web_api_type.h"
#include "src/network/reply_callbacks.h"
#include "src/network/records/success_model.h"

namespace app {

// The sign-in call and, when the back end accepts the e-mail and password, the signed-in
// session's keys. "loggedIn" waits for the verification code.
class LoginViewModel {
 public:
  // (error text, display name): exactly one present.
  using Completion = std::function<void(std::optional<std::string>, std::optional<std::string>)>;

  // Sends the e-mail and password through the road on behalf of `screen` (its loader, its life;
  // offline, it says so and sends nothing); an accepted sign-in writes the session first.
  void login(const std::shared_ptr<platform::UIViewController>& screen, const std::string& email,
             const std::string& password, Completion completion);

  // The e-mail, the password and this phone's push token.
  static WebApiType route(const std::string& email, const std::string& password);

  // Decodes the sign-in reply and writes the session; gives the display name. A reply without the
  // token, the names, the status or the date of birth writes nothing and fails as not understood.
  static void decodeSession(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                            const ModelCallback<std::string>& callback);
  // The reply step of the sign-in: what `DataViewModel::decodeLogin` reported, into the session.
  static void handleLoginResponse(const std::optional<SuccessModel>& model, const std::optional<FailureModel>& envelope,
                                  const std::optional<std::string>& text, const ModelCallback<std::string>& callback);
};

}  // namespace app
