#include "src/signin/forgot_pass_view_model.h"

#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/network/records/forgot_pass_model.h"

namespace app {

void ForgotPassViewModel::forgotPassword(const std::shared_ptr<platform::UIViewController>& screen,
                                         const std::string& email) {
  // The handler the screen set travels with the request, which only answers while the screen lives.
  // The mail to one address is one thing: asked again before a reply came, it is not sent twice.
  auto key = ThingKeys::of({"NewPassword", email});
  requestForScreen<platform::UIViewController, ForgotPassModel>(
      screen, WebApiType::NewPassword({{"email", email}}), &DataViewModel::decodeForgotPassword,
      [reload = reloadScreen](platform::UIViewController&, const ForgotPassModel& reply) {
        // A refusal without an error envelope still tells the participant why.
        if (!reply.data.isSuccess) return reload(reply.data.responseMessage, std::nullopt);
        reload(std::nullopt, true);
      },
      [reload = reloadScreen](platform::UIViewController&, const RequestFailure& failure) {
        reload(failure.text, std::nullopt);
      },
      {.send = RouterSend::jsonWithoutErrorData, .offlineTitle = "Please Connect to Internet!", .submission = key});
}

}  // namespace app
