#include "src/signin/login_view_model.h"

#include "platform/foundation/user_defaults.h"
#include "src/base/session_store.h"
#include "src/network/data_view_model.h"
#include "src/network/reply_texts.h"
#include "src/network/router.h"
#include "src/signin/name_format.h"
#include "src/signin/stored_session.h"

namespace app {

void LoginViewModel::login(const std::string& email, const std::string& password, Completion completion) {
  const TextParameters parameters = {
      {"email", email},
      {"password", password},
      {"deviceId", platform::UserDefaults::standard().stringForKey(SessionKey::fcmToken).value_or("")},
  };
  Router().requestJSONWithoutErrorData(
      WebApiType::UserAuthentication(parameters),
      [completion = std::move(completion)](auto body, auto response, auto failure) {
        DataViewModel::decodeLogin(body, response, failure, [&completion](auto model, auto failureModel, auto text) {
          handleLoginResponse(model, failureModel, text, completion);
        });
      });
}

void LoginViewModel::handleLoginResponse(const std::optional<SuccessModel>& model,
                                         const std::optional<FailureModel>& failure,
                                         const std::optional<std::string>& errorText, const Completion& completion) {
  if (failure) return completion(failure->error.message, std::nullopt);
  if (errorText) return completion(errorText, std::nullopt);
  const LoginDataClass* data = model ? &model->data : nullptr;
  if (!data || !data->authToken || !data->firstName || !data->lastName || !data->status || !data->dateOfBirth) {
    return completion(std::string(reply_texts::unexpectedReply), std::nullopt);
  }

  const std::string name = displayName(*data->firstName, *data->lastName);
  auto& defaults = platform::UserDefaults::standard();
  SessionStore::setAccessToken(*data->authToken);
  defaults.set(name, SessionKey::userName);
  storeOrRemove(data->email, SessionKey::emailID);
  storeOrRemove(data->phoneNumber, SessionKey::phone);
  defaults.set(*data->dateOfBirth, SessionKey::dateOfBirth);
  defaults.set(data->tasksCreated != true, SessionKey::isNewUser);
  defaults.set(*data->status, SessionKey::userApprovalStatus);
  storeOrRemove(data->userId, SessionKey::userId);
  defaults.set(studySelectedText(data->studyId), SessionKey::studySelected);
  defaults.set(data->imageUrl.value_or(""), SessionKey::imageURL);
  if (data->imageUrl) {
    storeOrRemove(data->imageName, SessionKey::imageName);
  } else {
    defaults.set(std::string(), SessionKey::imageName);
  }
  storeOrRemove(data->emailEnabled, SessionKey::emailEnabled);
  storeOrRemove(data->pushEnabled, SessionKey::pushEnabled);
  storeOrRemove(data->studyInviteEnabled, SessionKey::studyInviteEnabled);
  storeOrRemove(data->healthConditions, SessionKey::healthConditions);
  completion(std::nullopt, name);
}

}  // namespace app
