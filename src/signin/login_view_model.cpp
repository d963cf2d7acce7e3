#include "src/signin/login_view_model.h"

#include "src/base/account_names.h"
#include "src/base/session_store.h"
#include "src/components/password_check.h"
#include "src/components/screen_request.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/signin/name_format.h"
#include "src/signin/signup_view_model.h"
#include "src/signin/stored_session.h"

namespace app {

WebApiType LoginViewModel::route(const std::string& email, const std::string& password) {
  return signInRoute(email, password);
}

void LoginViewModel::login(const std::shared_ptr<platform::UIViewController>& screen, const std::string& email,
                           const std::string& password, Completion completion) {
  requestForScreen<platform::UIViewController, std::string>(
      screen, routerStart(route(email, password), RouterSend::jsonWithoutErrorData), &LoginViewModel::decodeSession,
      [completion, email](platform::UIViewController&, const std::string& name) {
        registrationSettledBySignIn(email);
        completion(std::nullopt, name);
      },
      [completion](platform::UIViewController&, const RequestFailure& failure) { completion(failure.text, std::nullopt); },
      {.offlineTitle = "Please Connect to Internet!"});
}

void LoginViewModel::decodeSession(const ReplyBody& body, const ReplyResponse& response, const ReplyFailure& failure,
                                   const ModelCallback<std::string>& callback) {
  DataViewModel::decodeLogin(body, response, failure, [callback](auto model, auto envelope, auto text) {
    handleLoginResponse(model, envelope, text, callback);
  });
}

void LoginViewModel::handleLoginResponse(const std::optional<SuccessModel>& model,
                                         const std::optional<FailureModel>& envelope,
                                         const std::optional<std::string>& text,
                                         const ModelCallback<std::string>& callback) {
  if (envelope || text) return callback(std::nullopt, envelope, text);
  const LoginDataClass* data = model ? &model->data : nullptr;
  if (!data || !data->authToken || !data->firstName || !data->lastName || !data->status || !data->dateOfBirth) {
    return callback(std::nullopt, std::nullopt, std::string(reply_texts::unexpectedReply));
  }
  const std::string name = displayName(*data->firstName, *data->lastName);
  if (data->userId) adoptParticipant(*data->userId);
  SessionStore::setAccessToken(*data->authToken);
  Stored::userName.set(name);
  storeAccountNames({*data->firstName, *data->lastName});
  Stored::emailID.setOrRemove(data->email);
  Stored::phone.setOrRemove(data->phoneNumber);
  Stored::dateOfBirth.set(*data->dateOfBirth);
  Stored::isNewUser.set(data->tasksCreated != true);
  Stored::userApprovalStatus.set(*data->status);
  Stored::userIdNumber.setOrRemove(data->userId);
  Stored::studySelected.set(studySelectedText(data->studyId));
  Stored::imageURL.set(data->imageUrl.value_or(""));
  if (data->imageUrl) {
    Stored::imageName.setOrRemove(data->imageName);
  } else {
    Stored::imageName.set("");
  }
  Stored::emailEnabled.setOrRemove(data->emailEnabled);
  Stored::pushEnabled.setOrRemove(data->pushEnabled);
  Stored::studyInviteEnabled.setOrRemove(data->studyInviteEnabled);
  Stored::healthConditions.setOrRemove(data->healthConditions);
  callback(name, std::nullopt, std::nullopt);
}

}  // namespace app
