#include "src/signin/forgot_pass_view_model.h"

#include "src/network/data_view_model.h"
#include "src/network/records/forgot_pass_model.h"
#include "src/network/reply_texts.h"
#include "src/network/router.h"

namespace app {

void ForgotPassViewModel::forgotPassword(const std::string& email) {
  // The screen may be gone when the reply comes; the handler it set travels with the request.
  Router().requestJSONWithoutErrorData(
      WebApiType::NewPassword({{"email", email}}), [reload = reloadScreen](auto body, auto response, auto failure) {
        DataViewModel::decodeForgotPassword(body, response, failure,
                                            [&reload](auto model, auto failureModel, auto text) {
                                              if (failureModel)
                                                return reload(failureModel->error.message, std::nullopt);
                                              if (text) return reload(text, std::nullopt);
                                              // A refusal without an error envelope still tells the participant why.
                                              if (model && !model->data.isSuccess)
                                                return reload(model->data.responseMessage, std::nullopt);
                                              if (!model)
                                                return reload(std::string(reply_texts::unexpectedReply), std::nullopt);
                                              reload(std::nullopt, model->data.isSuccess);
                                            });
      });
}

}  // namespace app
